// SPDX-License-Identifier: MIT
#include "imgbuild/parser.h"

#include <string.h>

#include "imgbuild/file_ops.h"
#include "imgbuild/patch_ops.h"
#include "imgbuild/scanner.h"

// yylhs, yylen, yydefred, yydgoto, yysindex, yyrindex, yygindex, yytable,
// yycheck; YYFINAL, YYTABLESIZE, YYERRCODE; and perform_rule(), the actions
// written with the rules in grammar.y.
#include "grammar_tables.h"

namespace {

const int kStackSize = 200;

// The parser's stacks: static, as the DOS build keeps large arrays out of
// its 12 KB stack.
struct ParseStacks {
    int16_t states[kStackSize];
    SemanticValue values[kStackSize];
    int top; // index of the top entry
};
ParseStacks stacks;

// The entry for (row, column) of the packed table whose row offsets are
// base (a state and a token, or a nonterminal and a state), or -1.
int lookup(const YYINT* base, int row, int column) {
    int n = base[row];
    if (n == 0)
        return -1;
    n += column;
    if (n < 0 || n > YYTABLESIZE || yycheck[n] != column)
        return -1;
    return yytable[n];
}

bool push(const RunState& run, int lookahead, int state, const SemanticValue& value) {
    if (stacks.top + 1 >= kStackSize - 1) {
        report_syntax_error(run, lookahead, "pcyacc internal stack overflow");
        return false;
    }
    ++stacks.top;
    stacks.states[stacks.top] = static_cast<int16_t>(state);
    stacks.values[stacks.top] = value;
    return true;
}

// Performs rule's action and pops its items; returns the rule's value ($$,
// which is $1 unless the action sets it).
SemanticValue reduce(RunState& run, int rule) {
    const int len = yylen[rule];
    SemanticValue value;
    if (len > 0)
        value = stacks.values[stacks.top - len + 1];
    else
        memset(&value, 0, sizeof value);
    perform_rule(rule, run, GrammarStack{&stacks.values[stacks.top]}, value);
    stacks.top -= len;
    return value;
}

// The state that the nonterminal lhs leads to from state.
int goto_state(int lhs, int state) {
    const int target = lookup(yygindex, lhs, state);
    return target >= 0 ? target : yydgoto[lhs];
}

// yacc's recovery from a lookahead token that the state has no move for:
// the first error is reported; then states are popped until one shifts the
// error token, and while fewer than three tokens have been shifted since,
// lookahead tokens are discarded. false when the parse is abandoned.
bool recover(const RunState& run, int* errflag, int* lookahead,
             const SemanticValue& lookahead_value, int* state) {
    if (*errflag == 0)
        report_syntax_error(run, *lookahead, "syntax error");
    if (*errflag == 3) {
        if (*lookahead == 0)
            return false;
        *lookahead = -1; // discard the token and try again
        return true;
    }
    *errflag = 3;
    int target;
    while ((target = lookup(yysindex, stacks.states[stacks.top], YYERRCODE)) < 0) {
        if (stacks.top <= 0)
            return false;
        --stacks.top;
    }
    if (!push(run, *lookahead, target, lookahead_value))
        return false;
    *state = target;
    return true;
}

} // namespace

int parse_script(RunState& run) {
    int errflag = 0;
    int lookahead = -1; // the lookahead token, -1 while none is held
    SemanticValue lookahead_value;
    memset(&lookahead_value, 0, sizeof lookahead_value);
    auto read_lookahead = [&] {
        if (lookahead < 0) {
            lookahead = next_token(run, &lookahead_value); // 0 or more
        }
    };
    stacks.top = 0;
    stacks.states[0] = 0;
    memset(&stacks.values[0], 0, sizeof stacks.values[0]);
    int state = 0;
    for (;;) {
        int rule = yydefred[state];
        if (rule == 0) {
            // A state with more than one move looks at the next token.
            read_lookahead();
            int target = lookup(yysindex, state, lookahead);
            if (target >= 0) {
                if (!push(run, lookahead, target, lookahead_value))
                    return 1;
                state = target;
                lookahead = -1;
                if (errflag > 0)
                    --errflag;
                continue;
            }
            rule = lookup(yyrindex, state, lookahead);
            if (rule < 0) {
                if (!recover(run, &errflag, &lookahead, lookahead_value, &state))
                    return 1;
                continue;
            }
        }
        const SemanticValue value = reduce(run, rule);
        state = stacks.states[stacks.top];
        const int lhs = yylhs[rule];
        if (state == 0 && lhs == 0) {
            // The whole script so far: accept at the end of the input.
            state = YYFINAL;
            if (!push(run, lookahead, state, value))
                return 1;
            read_lookahead();
            if (lookahead == 0)
                return 0;
            continue;
        }
        state = goto_state(lhs, state);
        if (!push(run, lookahead, state, value))
            return 1;
    }
}
