// SPDX-License-Identifier: MIT
// find_slot and load_update against the host's BIOS update service, over
// the tests' machine directory (service_machine.h).
#include <gtest/gtest.h>

#include "platform/update_record.h"
#include "tests/blackbox/runner.h"
#include "ucload/slot_search.h"
#include "ucload/tests/run_to_end.h"
#include "ucload/tests/service_machine.h"
#include "ucload/tests/update_record_builder.h"
#include "ucload/update_file.h"

namespace {

const std::string kEmpty = empty_slot();
const std::string kOurs = update_record({kMachineSignature, 0x10});
const std::string kOther = update_record({0x0683, 0x10});

// Empty by its signature field alone: the rest of the slot is not FFh.
std::string empty_by_signature() {
    std::string slot = kOther;
    slot.replace(kRecordSignature, 4, "\xFF\xFF\xFF\xFF");
    return slot;
}

constexpr int kNone = -1; // the search found no slot that fits

// The slot found, kNone, or the failing call's status code.
struct SearchOutcome {
    int slot;
    UpdateStatus failure = UpdateStatus::ok;
};

SearchOutcome search(uint32_t signature) {
    uint8_t slot_record[kRecordBytes];
    const SlotChoice choice = find_slot(signature, slot_record);
    switch (choice.outcome) {
    case SlotSearch::found:
        return {choice.slot};
    case SlotSearch::none_fits:
        return {kNone};
    case SlotSearch::failed:
        break;
    }
    EXPECT_NE(choice.failure, UpdateStatus::ok);
    return {kNone, choice.failure};
}

struct SearchCase {
    const char* name;
    std::vector<std::string> slots;
    int expected;
    std::vector<uint16_t> reads;
};

TEST(FindSlot, ReadsFromTheTopAndPrefersThisProcessorsSlot) {
    // Signature field with another high word: not this processor's update.
    std::string wide = update_record({0x00010000 | kMachineSignature, 0x10});
    const SearchCase cases[] = {
        {"3 and 1 ours: 3, nothing below read", {kOther, kOurs, kEmpty, kOurs}, 3, {3}},
        {"1 ours below an empty slot", {kEmpty, kOurs, kEmpty, kOther}, 1, {3, 2, 1}},
        {"none ours, 2 and 0 empty: 0", {kEmpty, kOther, kEmpty, kOther}, 0, {3, 2, 1, 0}},
        {"empty by signature field", {kOther, empty_by_signature(), kOther}, 1, {2, 1, 0}},
        {"all taken by others", {kOther, kOther, wide}, kNone, {2, 1, 0}},
        {"no slots", {}, kNone, {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        start_machine(c.slots);
        const SearchOutcome found = search(kMachineSignature);
        EXPECT_EQ(found.slot, c.expected);
        EXPECT_EQ(found.failure, UpdateStatus::ok);
        EXPECT_EQ(slots_called(kBiosUpdateRead), c.reads);
    }
}

TEST(FindSlot, AFailingCallEndsTheSearchWithItsCode) {
    start_machine({}, false); // no nvram.bin: the service is absent
    EXPECT_EQ(search(kMachineSignature).failure, UpdateStatus::not_implemented);
    EXPECT_TRUE(slots_called(kBiosUpdateRead).empty());

    const BiosUpdateFault fault = {kBiosUpdateRead, 2, UpdateStatus::cannot_read_nvram};
    start_machine({kEmpty, kEmpty, kEmpty, kEmpty}, true, &fault);
    EXPECT_EQ(search(kMachineSignature).failure, UpdateStatus::cannot_read_nvram);
    EXPECT_EQ(slots_called(kBiosUpdateRead), (std::vector<uint16_t>{3, 2}));
}

// The service leaves AL (42h) and AH (D0h) of AX = D042h on success; the
// slots are searched all the same: only CF counts.
TEST(FindSlot, SuccessWithNonzeroAxIsNoFailure) {
    start_machine({kOther, kOurs});
    EXPECT_EQ(search(kMachineSignature).slot, 1);
}

struct LoadRun {
    StatusValue status;
    std::string out;
    std::vector<uint16_t> writes; // the slots written
    std::string nvram;            // afterwards
};

LoadRun load(const std::string& file_bytes) {
    blackbox::TempDir dir;
    const std::string path = dir.path + "/ZOK.BIN";
    blackbox::write_file(path, file_bytes);
    static UpdateRecords records;
    LoadRun run;
    run.out = stdout_of([&] { run.status = load_update(path.c_str(), &records); });
    run.writes = slots_called(kBiosUpdateWrite);
    run.nvram = nvram_bytes();
    return run;
}

std::string joined(std::vector<std::string> slots, size_t replaced, const std::string& record) {
    slots[replaced] = record;
    std::string all;
    for (const std::string& slot : slots)
        all += slot;
    return all;
}

TEST(LoadUpdate, WritesTheChosenSlotOrWarnsAndOverwritesSlotZero) {
    const std::string update = update_record({kMachineSignature, 0x20});
    const std::string warning = "WARNING: No slot available, overwriting first one\n";
    struct Case {
        const char* name;
        std::vector<std::string> slots;
        uint16_t slot;
        const char* out;
        UpdateStatus status; // the service's answer to the write
    } cases[] = {
        {"own slot", {kEmpty, kOurs, kOther}, 1, "", UpdateStatus::ok},
        {"lowest empty slot", {kOther, kEmpty, kEmpty}, 1, "", UpdateStatus::ok},
        {"all taken", {kOther, kOther}, 0, warning.c_str(), UpdateStatus::ok},
        {"slot count 0", {}, 0, warning.c_str(), UpdateStatus::no_nvram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_machine(c.slots);
        LoadRun run = load(update + "trailing bytes");
        EXPECT_EQ(run.status.code, c.status);
        EXPECT_EQ(run.status.al, 0x42);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.writes, std::vector<uint16_t>{c.slot});
        if (!c.slots.empty()) { // only the first 2048 bytes
            EXPECT_EQ(run.nvram, joined(c.slots, c.slot, update));
        }
    }
}

TEST(LoadUpdate, FailuresComeBackAsStatusValues) {
    const std::string update = update_record({kMachineSignature, 0x20});
    const BiosUpdateFault read_fails = {kBiosUpdateRead, 1, UpdateStatus::cannot_read_nvram};
    start_machine({kEmpty, kEmpty}, true, &read_fails);
    LoadRun run = load(update);
    EXPECT_EQ(run.status.code, UpdateStatus::cannot_read_nvram); // the code alone
    EXPECT_EQ(run.status.al, 0);
    EXPECT_TRUE(run.writes.empty());
    EXPECT_EQ(run.nvram, kEmpty + kEmpty);

    // The slot holds a newer revision for this processor: the write is refused.
    const std::string newer = update_record({kMachineSignature, 0x30});
    start_machine({newer});
    run = load(update);
    EXPECT_EQ(run.status.code, UpdateStatus::not_newer); // the service's answer
    EXPECT_EQ(run.status.al, 0x42);
    EXPECT_EQ(run.writes, std::vector<uint16_t>{0});
    EXPECT_EQ(run.nvram, newer);

    start_machine({kEmpty});
    run = load(update.substr(0, 2047));
    EXPECT_EQ(run.status.code, LoaderStatus::undefined_file_error);
    EXPECT_EQ(run.status.al, 0);
    EXPECT_TRUE(service_calls().empty());
    EXPECT_TRUE(post_codes().empty());
}

} // namespace
