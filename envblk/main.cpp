// SPDX-License-Identifier: MIT
// fwkit-envblk: the host's tool for the environment block file that stands
// for the parent command interpreter's block (FWKIT_ENVBLK). It reads and
// edits the block through the kit's own environment module and its host
// binding, so it keeps the same block rules, room checks and file
// replacement as filever and flashinv.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "banner/makers_notice.h"
#include "env/env.h"
#include "platform/host_options.h"
#include "platform/host/host_warning.h"
#include "platform/host/parent_env_file.h"

namespace {

const char kTool[] = "fwkit-envblk";

enum : int {
    kDone = 0,
    kNotSet = 1,  // get: the block holds no such variable
    kUsage = 2,   // a wrong command line, or standard output could not be written
    kNoRoom = 3,  // set: out of environment space (env_status_exit_code)
    kNoBlock = 4, // the block cannot be had or written (env_status_exit_code)
};

// A wrong command line: what is wrong with which word, and where to look.
[[noreturn]] void usage_error(const char* word, const char* wrong) {
    host_warning(word, wrong);
    std::fprintf(stderr, "Try '%s --help'.\n", kTool);
    std::exit(kUsage);
}

// Text of the block for a message: bytes that a terminal would act on shown
// as \xHH.
std::string shown(const char* text, size_t length) {
    std::string s;
    for (size_t i = 0; i < length; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            s += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            s += hex;
        }
    }
    return s;
}

struct Entry {
    std::string name, value;
    bool has_equals;
};

// The working copy of the block.
EnvBlock env;

// The env module's failures end the tool: its message, the block named, its
// exit code.
void check_env(EnvStatus status) {
    if (status == EnvStatus::ok)
        return;
    const char* path = std::getenv("FWKIT_ENVBLK");
    host_warning(path != nullptr ? (std::string("FWKIT_ENVBLK=") + path).c_str() : "FWKIT_ENVBLK",
                 env_status_text(status));
    std::exit(env_status_exit_code(status));
}

// The block's entries, up to its closing empty string: nothing that lies
// behind it (stale bytes of earlier, longer lists) is an entry.
std::vector<Entry> read_entries() {
    check_env(get_environment(&env));
    std::vector<Entry> entries;
    size_t pos = 0, length = 0;
    while (const char* text = next_env_entry(env, &pos, &length)) {
        const std::string entry(text, length);
        const size_t equals = entry.find('=');
        if (equals == std::string::npos)
            entries.push_back({entry, "", false});
        else
            entries.push_back({entry.substr(0, equals), entry.substr(equals + 1), true});
    }
    return entries;
}

bool is_shell_name(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// The value in single quotes, each ' in it written as '\''.
std::string single_quoted(const std::string& value) {
    std::string s = "'";
    for (char c : value)
        s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}

// A name as the env module takes it: not empty, no '='.
const char* checked_name(const char* name) {
    if (*name == 0 || std::strchr(name, '=') != nullptr)
        usage_error(name, "is not a variable name");
    return name;
}

int create(int, char** args) {
    const char* size_text = args[0];
    char* end = nullptr;
    errno = 0;
    const long size = std::strtol(size_text, &end, 10);
    if (!std::isdigit(static_cast<unsigned char>(*size_text)) || *end != 0 || errno != 0 ||
        size < 1 || size > kMaxEnvBlockBytes)
        usage_error(size_text, "is not a block size (1 to 32768 bytes)");
    // The block's binding has named the cause.
    if (!parent_env_create(static_cast<uint16_t>(size)))
        return kNoBlock;
    return kDone;
}

int list(int, char**) {
    for (const Entry& e : read_entries())
        std::printf("%s%s%s\n", e.name.c_str(), e.has_equals ? "=" : "", e.value.c_str());
    return kDone;
}

int get(int, char** args) {
    const char* name = checked_name(args[0]);
    for (const Entry& e : read_entries())
        if (e.has_equals && e.name == name) {
            std::printf("%s\n", e.value.c_str());
            return kDone;
        }
    return kNotSet;
}

// The entries as shell assignments; with names, only those. A name the
// block holds twice is taken from its first entry, as a program's own
// environment lookup does.
int assignments(const char* prefix, int count, char** names) {
    const std::set<std::string> wanted(names, names + count);
    std::set<std::string> done;
    for (const Entry& e : read_entries()) {
        if (!wanted.empty() && wanted.count(e.name) == 0)
            continue;
        const std::string what = shown(e.name.data(), e.name.size());
        if (!e.has_equals) {
            host_warning(what.c_str(), "has no '='", 0, "it is skipped");
        } else if (!is_shell_name(e.name)) {
            host_warning(what.c_str(), "is not a shell variable name", 0, "it is skipped");
        } else if (!done.insert(e.name).second) {
            host_warning(what.c_str(), "is in the block again", 0, "the first one counts");
        } else {
            std::printf("%s%s=%s\n", prefix, e.name.c_str(), single_quoted(e.value).c_str());
        }
    }
    return kDone;
}

int shell(int count, char** names) {
    return assignments("", count, names);
}

int export_lines(int count, char** names) {
    return assignments("export ", count, names);
}

int set_variable(int, char** args) {
    const char* name = checked_name(args[0]);
    // Every entry of the name goes, not only the first that set_env_var
    // deletes: a second one left behind would be what get and the programs
    // see once the first is gone.
    size_t held = 0;
    for (const Entry& e : read_entries())
        held += e.has_equals && e.name == name;
    for (; held > 1; held--)
        delete_env_var(&env, name);
    check_env(set_env_var(&env, name, args[1]));
    check_env(put_environment(env));
    return kDone;
}

int delete_variable(int, char** args) {
    const char* name = checked_name(args[0]);
    check_env(get_environment(&env));
    delete_env_var(&env, name);
    check_env(put_environment(env));
    return kDone;
}

struct Command {
    const char* name;
    int min_args, max_args; // max -1: any number
    int (*run)(int count, char** args);
};

const Command kCommands[] = {
    {"create", 1, 1, create},
    {"list", 0, 0, list},
    {"get", 1, 1, get},
    {"shell", 0, -1, shell},
    {"export", 0, -1, export_lines},
    {"set", 2, 2, set_variable},
    {"delete", 1, 1, delete_variable},
};

} // namespace

void show_version_text(FILE* to) {
    std::fprintf(to, "%s, Version 1.00\n%s\n", kTool, kMakersNotice);
}

void show_usage_text(FILE* to) {
    std::fprintf(to,
                 "Usage: %s COMMAND [ARGUMENT...]\n"
                 "Reads and edits the environment block file named by FWKIT_ENVBLK.\n"
                 "\n"
                 "  create SIZE       write an empty block of SIZE bytes (1 to 32768)\n"
                 "  list              print its NAME=value entries, one a line\n"
                 "  get NAME          print the value of NAME (exit code 1: not set)\n"
                 "  shell [NAME...]   print NAME='value' assignments for eval\n"
                 "  export [NAME...]  print export NAME='value' lines for eval\n"
                 "  set NAME VALUE    set NAME (its entry moves to the end)\n"
                 "  delete NAME       delete NAME\n"
                 "\n"
                 "Exit codes: 0 done; 1 get: not set; 2 usage or output error;\n"
                 "3 out of environment space; 4 no block, or it cannot be written.\n",
                 kTool);
}

// The usage lists the exit codes; a wrong command line is refused.
const HostConventions kHostConventions = {nullptr, kUsage, nullptr};

int main(int argc, char** argv) {
    host_options_answer(argc, argv);
    if (argc < 2)
        usage_error(nullptr, "no command given");
    const int count = argc - 2;
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0)
            command = &c;
    if (command == nullptr)
        usage_error(argv[1], "is not a command");
    if (count < command->min_args || (command->max_args >= 0 && count > command->max_args))
        usage_error(command->name, "takes another number of arguments");
    return command->run(count, argv + 2);
}
