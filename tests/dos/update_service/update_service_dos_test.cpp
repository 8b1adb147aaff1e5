// SPDX-License-Identifier: MIT
// UCLOAD.EXE under DOSBox with the resident update service UCSVC.COM, each
// case against the host's ucload over a machine with DOSBox's processor
// (cpuid 0402) and the same slots as nvram.bin: the same output, exit code
// and slots afterwards. The service's log shows the calls it was given and
// any rule of the interface that the caller broke (caller_rules.h); a case
// expects its calls exactly, so a broken rule fails it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/blackbox/runner.h"
#include "tests/cases/case.h"
#include "tests/dos/dosbox.h"
#include "ucload/tests/ucload_machine.h"
#include "ucload/tests/update_record_builder.h"

namespace {

const uint32_t kDosboxSignature = 0x0402;

// Lines that load `slots` into the service (installing it on the session's
// first load), then the lines of the step's own, then DumpService's.
void load_service(dosbox::Session& s, int step, const std::string& slots) {
    s.put(step, "START.BIN", slots);
    s.run_direct(step, "UCSVC.COM", {"START.BIN"}, "LOAD.TXT", "LOADRC.TXT");
}

void dump_service(dosbox::Session& s, int step) {
    s.run_direct(step, "UCSVC.COM", {"/D", "SLOTS.OUT", "CALLS.LOG"}, "DUMP.TXT", "DUMPRC.TXT");
}

// The service's slots and log after the step, with its own runs checked.
struct ServiceDump {
    std::string slots, calls;
};

ServiceDump dumped(const dosbox::Session& s, int step) {
    EXPECT_EQ(s.file(step, "LOADRC.TXT"), "0\r\n") << s.file(step, "LOAD.TXT");
    EXPECT_EQ(s.file(step, "DUMPRC.TXT"), "0\r\n") << s.file(step, "DUMP.TXT");
    return ServiceDump{s.file(step, "SLOTS.OUT"), s.file(step, "CALLS.LOG")};
}

// The host's ucload on a machine with DOSBox's processor and `slots` as
// nvram.bin; nvram is the file after the run.
struct HostRun {
    blackbox::Result result;
    std::string nvram;
};

HostRun host_ucload(const std::string& slots, const std::vector<std::string>& args,
                    const std::string& update) {
    const UcloadMachine machine("0402", &slots);
    return HostRun{ucload(args, machine.dir.path, {{"ZOK.BIN", update}}), machine.nvram()};
}

struct ServiceCase {
    const char* name;
    std::string slots;  // at the start
    std::string update; // ZOK.BIN
    std::vector<std::string> args;
    int exit_code;
    std::string calls; // the service's log
};

TEST(DosUpdateService, UcloadUnderTheResidentServiceDoesWhatTheHostModelDoes) {
    const uint32_t sig = kDosboxSignature;
    const std::string other2 = update_record({0x0681, 0x10});
    const std::string update = update_record({sig, 0x11});
    const std::string bad_checksum = update_record({sig, 0x11, 1, 1, false});
    const std::string zok = blackbox::read_file(blackbox::source_path("examples/updates/ZOK.BIN"));
    const ServiceCase table[] = {
        {"replaces this processor's slot",
         kOther + kEmpty + update_record({sig, 0x10}) + kOther,
         update,
         {},
         0,
         "presence -> 00, 4 slots\nread slot 3 -> 00\nread slot 2 -> 00\nwrite slot 2 -> 00\n"},
        {"takes the lowest empty slot",
         kOther + kEmpty + other2 + kEmpty,
         update,
         {},
         0,
         "presence -> 00, 4 slots\nread slot 3 -> 00\nread slot 2 -> 00\nread slot 1 -> 00\n"
         "read slot 0 -> 00\nwrite slot 1 -> 00\n"},
        {"all slots full: warns and overwrites slot 0",
         kOther + other2,
         update,
         {},
         0,
         "presence -> 00, 2 slots\nread slot 1 -> 00\nread slot 0 -> 00\nwrite slot 0 -> 00\n"},
        {"refuses a bad checksum",
         kEmpty + kEmpty,
         bad_checksum,
         {},
         255,
         "presence -> 00, 2 slots\nread slot 1 -> 00\nread slot 0 -> 00\nwrite slot 0 -> 96\n"},
        {"refuses another processor's update",
         kEmpty,
         zok,
         {},
         255,
         "presence -> 00, 1 slots\nread slot 0 -> 00\nwrite slot 0 -> 94\n"},
        {"refuses the revision already stored",
         update + kEmpty,
         update,
         {},
         255,
         "presence -> 00, 2 slots\nread slot 1 -> 00\nread slot 0 -> 00\nwrite slot 0 -> 98\n"},
        {"no slots at all", "", update, {}, 255, "presence -> 00, 0 slots\nwrite slot 0 -> 93\n"},
        {"-V shows the level without a call", kOther + kEmpty, update, {"-V"}, 0, ""},
    };
    dosbox::Session s;
    std::vector<int> steps;
    for (const ServiceCase& c : table) {
        int step = s.add_step();
        load_service(s, step, c.slots);
        s.put(step, "ZOK.BIN", c.update);
        s.run_program(step, "UCLOAD.EXE", c.args);
        dump_service(s, step);
        steps.push_back(step);
    }
    ASSERT_TRUE(s.run()) << "DOSBox session timed out in " << s.root();
    for (size_t i = 0; i < steps.size(); ++i) {
        const ServiceCase& c = table[i];
        SCOPED_TRACE(std::string(c.name) + " (" + s.dir(steps[i]) + ")");
        const HostRun host = host_ucload(c.slots, c.args, c.update);
        EXPECT_EQ(host.result.exit_code, c.exit_code);
        const dosbox::StepResult r = s.result(steps[i]);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exit_code, host.result.exit_code);
        EXPECT_EQ(r.out, cases::dos_text(host.result.out));
        EXPECT_EQ(r.err, "");
        const ServiceDump d = dumped(s, steps[i]);
        EXPECT_TRUE(d.slots == host.nvram) << "the slots differ from the host's nvram.bin";
        EXPECT_EQ(d.calls, c.calls);
    }
}

// The upgrade floppy's UPGRADE.BAT with the service loaded from the sample
// machine's slots. DOSBox's processor (0402h, cpustep's exit code 2) is not
// the one the disk's update is for (model 5 stepping 2), so the batch file
// does not run UCLOAD: the service sees no call and the slots stay. The
// floppy's own UCLOAD.EXE and ZOK.BIN, run by hand from A: next, are
// refused for this processor exactly as the host's ucload is.
TEST(DosUpdateService, UpgradeFloppyWithTheServiceLoaded) {
    dosbox::Options o;
    o.floppy = FWKIT_DOS_FLOPPY;
    dosbox::Session s(o);
    const std::string nvram =
        blackbox::read_file(blackbox::source_path("examples/machine/nvram.bin"));
    const int batch = s.add_step();
    load_service(s, batch, nvram);
    const std::string bat = blackbox::read_file(blackbox::source_path("examples/dos/upgrade.bat"));
    s.put(batch, "UPGRADE.BAT", dosbox::logged_batch(bat, "C:\\S0\\UP.TXT", "C:\\S0\\IN.TXT"));
    s.line(batch, "A:");
    s.line(batch, "call C:\\S0\\UPGRADE.BAT");
    s.line(batch, "C:");
    dump_service(s, batch);

    const int by_hand = s.add_step();
    load_service(s, by_hand, nvram);
    s.line(by_hand, "A:");
    s.line(by_hand, "C:\\BIN\\DORUN.COM C:\\S1\\ERR.TXT C:\\S1\\RC.TXT A:\\UCLOAD.EXE "
                    "< C:\\S1\\IN.TXT > C:\\S1\\OUT.TXT");
    s.line(by_hand, "C:");
    dump_service(s, by_hand);
    ASSERT_TRUE(s.run()) << "DOSBox session timed out in " << s.root();

    const std::string log = s.file(batch, "UP.TXT");
    EXPECT_NE(log.find("Processor other than model 5, stepping 2.\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("== ucload: the microcode update\r\n"
                       "No microcode update on the disk for this processor.\r\n"),
              std::string::npos)
        << log;
    ServiceDump d = dumped(s, batch);
    EXPECT_TRUE(d.slots == nvram) << "the slots changed";
    EXPECT_EQ(d.calls, "");

    const std::string zok = blackbox::read_file(blackbox::source_path("examples/updates/ZOK.BIN"));
    const HostRun host = host_ucload(nvram, {}, zok);
    EXPECT_EQ(host.result.out, service_error("Processor stepping not present in this system"));
    const dosbox::StepResult r = s.result(by_hand);
    EXPECT_EQ(r.exit_code, host.result.exit_code);
    EXPECT_EQ(r.out, cases::dos_text(host.result.out));
    d = dumped(s, by_hand);
    EXPECT_TRUE(d.slots == host.nvram && d.slots == nvram) << "the slots changed";
    EXPECT_EQ(d.calls, "presence -> 00, 4 slots\nread slot 3 -> 00\nread slot 2 -> 00\n"
                       "read slot 1 -> 00\nread slot 0 -> 00\nwrite slot 1 -> 94\n");
}

// The controls of the service's checks of the caller: UCCALL reads slot 0
// once as the interface asks, then once for each rule it breaks. Each broken
// rule must show in the log as its violation, and a record buffer that breaks
// one must be left alone (status 92h). The segment values in the lines vary
// with the memory layout, so a line is matched by the text behind them.
TEST(DosUpdateService, EachBrokenRuleOfTheCallerIsLogged) {
    struct RuleCase {
        const char* rule;
        std::vector<std::string> violations; // the text of each line, in order
        const char* status;                  // of the read
    };
    const char* kNotOnArea = "the record lies on the stack or a scratch area";
    const char* kNotCallers = "the record is not in the caller's memory";
    const RuleCase table[] = {
        {"good", {}, "00"},
        {"sti", {"interrupts enabled at the call"}, "00"},
        // Without the switch, SS:0000-7FFF is the program's own segment,
        // which holds the record.
        {"stack", {"at the call, not the stack switch's SP = 7FFC", kNotOnArea}, "92"},
        {"es0", {kNotCallers}, "92"},
        // Behind the program's 64 KB lies its block of scratch areas.
        {"wrap", {"the record runs past the end of its segment", kNotCallers, kNotOnArea}, "92"},
        {"cxrom", {"its 64 KB is not the caller's memory"}, "00"},
        {"dxcx", {"the two 64 KB areas overlap"}, "00"},
        {"onpad", {kNotOnArea}, "92"},
    };
    dosbox::Session s;
    std::vector<int> steps;
    for (const RuleCase& c : table) {
        int step = s.add_step();
        load_service(s, step, update_record({kDosboxSignature, 0x11}));
        s.run_program(step, "UCCALL.COM", {c.rule});
        dump_service(s, step);
        steps.push_back(step);
    }
    ASSERT_TRUE(s.run()) << "DOSBox session timed out in " << s.root();
    for (size_t i = 0; i < steps.size(); ++i) {
        const RuleCase& c = table[i];
        SCOPED_TRACE(std::string("UCCALL ") + c.rule + " (" + s.dir(steps[i]) + ")");
        const dosbox::StepResult r = s.result(steps[i]);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, std::string("status ") + c.status + "\r\n");
        const std::string calls = dumped(s, steps[i]).calls;
        std::string expected, seen;
        for (const std::string& v : c.violations)
            expected += "violation: ..." + v + "\n";
        expected += std::string("read slot 0 -> ") + c.status + "\n";
        std::istringstream lines(calls);
        for (std::string line; std::getline(lines, line);) {
            const auto known =
                std::find_if(c.violations.begin(), c.violations.end(), [&](const std::string& v) {
                    return line.find(v) != std::string::npos;
                });
            seen += line.rfind("violation: ", 0) == 0 && known != c.violations.end()
                        ? "violation: ..." + *known + "\n"
                        : line + "\n";
        }
        EXPECT_EQ(seen, expected) << calls;
    }
}

} // namespace
