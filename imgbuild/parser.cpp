#include "imgbuild/parser.h"

#include <string.h>

#include "imgbuild/file_ops.h"
#include "imgbuild/patch_ops.h"
#include "imgbuild/run_state.h"
#include "imgbuild/scanner.h"

// yylhs, yylen, yydefred, yydgoto, yysindex, yyrindex, yygindex, yytable,
// yycheck, and YYFINAL, YYTABLESIZE, YYERRCODE.
#include "grammar_tables.h"

int pcyytoken = -1;

namespace {

const int kStackSize = 200;

int16_t statestack[kStackSize];
YYSTYPE valuestack[kStackSize];
int top = 0; // index of the top entry
YYSTYPE yyval;

// The entry for (row, column) of the packed table whose row offsets are
// base (a state and a token, or a nonterminal and a state), or -1.
int Lookup(const YYINT* base, int row, int column) {
    int n = base[row];
    if (n == 0)
        return -1;
    n += column;
    if (n < 0 || n > YYTABLESIZE || yycheck[n] != column)
        return -1;
    return yytable[n];
}

bool Push(int state, const YYSTYPE& value) {
    if (top + 1 >= kStackSize - 1) {
        yyerror("pcyacc internal stack overflow");
        return false;
    }
    ++top;
    statestack[top] = static_cast<int16_t>(state);
    valuestack[top] = value;
    return true;
}

void ReadLookahead() {
    if (pcyytoken < 0) {
        pcyytoken = yylex();
        if (pcyytoken < 0)
            pcyytoken = 0;
    }
}

// $n of a rule whose right side has len items.
const YYSTYPE& Item(int len, int n) {
    return valuestack[top - len + n];
}

void Perform(int rule, int len) {
    const YYSTYPE* v = &Item(len, 1) - 1; // v[n] is $n
    uint8_t s = 0;
    switch (rule) {
    case 4:
        GetBuffer(&v[2].range);
        break;
    case 5:
        GetFile(v[2].kw, v[3].txt, BufferOrigin);
        break;
    case 6:
        GetFile(v[2].kw, v[3].txt, static_cast<int32_t>(v[4].l));
        break;
    case 7:
        s = bsum(&v[4].range);
        Sub1Byte(v[2].l, s);
        break;
    case 8:
        s = bsum(&v[4].range);
        MoveByte(1, &v[2].range, s);
        break;
    case 9:
    case 10:
    case 11:
        MoveByte(rule == 9 ? 1 : rule == 10 ? 2 : 4, &v[2].range, v[4].l);
        break;
    case 12:
        s = bsum(&v[4].range);
        MoveByte2(1, v[2].l, s);
        break;
    case 13:
    case 14:
    case 15:
        MoveByte2(rule == 13 ? 1 : rule == 14 ? 2 : 4, v[2].l, v[4].l);
        break;
    case 16:
        PutFile(v[2].txt, nullptr);
        break;
    case 17:
        PutFile(v[2].txt, &v[3].range);
        break;
    case 19:
        // Runs as soon as the offset is read, before the line end.
        if (v[1].l > 0xFFFF || v[3].l > 0xFFFF)
            FatalOnLine(lineno, "Segment and offset must be <64K.\n");
        yyval.l = v[1].l * 16 + v[3].l;
        break;
    case 21: {
        brange r;
        r.first = static_cast<int32_t>(v[1].l);
        r.last = static_cast<int32_t>(v[3].l);
        yyval.range = r;
        break;
    }
    case 22: {
        brange r;
        r.first = static_cast<int32_t>(v[1].l);
        r.last = static_cast<int32_t>(v[1].l + v[2].l - 1);
        yyval.range = r;
        break;
    }
    case 23:
        yyval.kw = TOK_EXE;
        break;
    case 24:
        yyval.kw = TOK_BIN;
        break;
    default:
        break; // rules 1 to 3, 18 and 20: no action beyond $$ = $1
    }
}

} // namespace

int yyparse() {
    int errflag = 0;
    top = 0;
    statestack[0] = 0;
    memset(&valuestack[0], 0, sizeof valuestack[0]);
    pcyytoken = -1;
    int state = 0;
    for (;;) {
        int rule = yydefred[state];
        if (rule == 0) {
            // A state with more than one move looks at the next token.
            ReadLookahead();
            int target = Lookup(yysindex, state, pcyytoken);
            if (target >= 0) {
                if (!Push(target, yylval))
                    return 1;
                state = target;
                pcyytoken = -1;
                if (errflag > 0)
                    --errflag;
                continue;
            }
            rule = Lookup(yyrindex, state, pcyytoken);
            if (rule < 0) {
                if (errflag == 0)
                    yyerror("syntax error");
                if (errflag < 3) {
                    errflag = 3;
                    for (;;) {
                        target = Lookup(yysindex, statestack[top], YYERRCODE);
                        if (target >= 0)
                            break;
                        if (top <= 0)
                            return 1;
                        --top;
                    }
                    if (!Push(target, yylval))
                        return 1;
                    state = target;
                } else {
                    if (pcyytoken == 0)
                        return 1;
                    pcyytoken = -1; // discard the token and try again
                }
                continue;
            }
        }
        // Reduce by rule.
        const int len = yylen[rule];
        if (len > 0)
            yyval = Item(len, 1);
        else
            memset(&yyval, 0, sizeof yyval);
        Perform(rule, len);
        top -= len;
        state = statestack[top];
        const int lhs = yylhs[rule];
        if (state == 0 && lhs == 0) {
            // The whole script so far: accept at the end of the input.
            state = YYFINAL;
            if (!Push(state, yyval))
                return 1;
            ReadLookahead();
            if (pcyytoken == 0)
                return 0;
            continue;
        }
        int target = Lookup(yygindex, lhs, state);
        state = target >= 0 ? target : yydgoto[lhs];
        if (!Push(state, yyval))
            return 1;
    }
}
