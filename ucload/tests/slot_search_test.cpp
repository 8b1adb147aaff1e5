// SPDX-License-Identifier: MIT
// find_slot and load_update against the host's BIOS update service, over
// the tests' machine directory (service_machine.h).
#include <gtest/gtest.h>

#include "platform/update_record.h"
#include "tests/blackbox/runner.h"
#include "tests/case_name.h"
#include "ucload/slot_search.h"
#include "ucload/tests/run_to_end.h"
#include "ucload/tests/service_machine.h"
#include "ucload/tests/update_record_builder.h"
#include "ucload/update_file.h"

namespace {

// The tables further down copy these strings during start-up. Objects of one source file are
// initialized from top to bottom, so they have to stay above their users.
const std::string kEmpty = empty_slot();
const std::string kOurs = update_record({kMachineSignature, 0x10});
const std::string kOther = update_record({0x0683, 0x10});

// Empty by its signature field alone: the rest of the slot is not FFh.
std::string empty_by_signature() {
    // Only the four signature bytes differ from another processor's record, so a search that
    // looked at other bytes of the slot would not take it as empty.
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

// Turns a SlotChoice into one number and one code that a test can compare directly. A failed
// search also gives kNone, so only the code tells it from none_fits.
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
    // A failed search with code ok would look just like none_fits to the tests.
    EXPECT_NE(choice.failure, UpdateStatus::ok);
    return {kNone, choice.failure};
}

// Slots are listed from 0 up, while reads holds the expected order of reading, from the top down.
struct SearchCase {
    std::string name;
    std::vector<std::string> slots;
    int expected;
    std::vector<uint16_t> reads;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

// Signature field with another high word: not this processor's update.
const std::string kWide = update_record({0x00010000 | kMachineSignature, 0x10});

// In the first case slot 3 matches at once, so slot 1 is never read. In the third, slot 2 is taken
// as empty and then replaced by slot 0, after all four reads. kWide has signature 00010652h, which
// a comparison of the low 16 bits alone would accept.
const SearchCase kSearches[] = {
    {"3_and_1_ours_3_nothing_below_read", {kOther, kOurs, kEmpty, kOurs}, 3, {3}},
    {"1_ours_below_an_empty_slot", {kEmpty, kOurs, kEmpty, kOther}, 1, {3, 2, 1}},
    {"none_ours_2_and_0_empty_0", {kEmpty, kOther, kEmpty, kOther}, 0, {3, 2, 1, 0}},
    {"empty_by_signature_field", {kOther, empty_by_signature(), kOther}, 1, {2, 1, 0}},
    {"all_taken_by_others", {kOther, kOther, kWide}, kNone, {2, 1, 0}},
    {"no_slots", {}, kNone, {}},
};

class FindSlotSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(FindSlotSearch, ReadsFromTheTopAndPrefersThisProcessorsSlot) {
    const SearchCase& c = GetParam();
    start_machine(c.slots);
    const SearchOutcome found = search(kMachineSignature);
    EXPECT_EQ(found.slot, c.expected);
    EXPECT_EQ(found.failure, UpdateStatus::ok);
    // The slot alone would not show whether the search stopped at its match, so the reads are
    // compared too.
    EXPECT_EQ(slots_called(kBiosUpdateRead), c.reads);
}

INSTANTIATE_TEST_SUITE_P(FindSlot, FindSlotSearch, testing::ValuesIn(kSearches),
                         case_name<SearchCase>);

TEST(FindSlot, AFailingCallEndsTheSearchWithItsCode) {
    start_machine({}, false); // no nvram.bin: the service is absent
    EXPECT_EQ(search(kMachineSignature).failure, UpdateStatus::not_implemented);
    EXPECT_TRUE(slots_called(kBiosUpdateRead).empty());

    // Slot 3 is read first and is empty, but the failure at slot 2 counts, not the slot already
    // found. Slots 1 and 0 are not read any more.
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

// What one load leaves behind: its status, its printed text and the service's side of it, gathered
// before the next start_machine wipes it.
struct LoadRun {
    StatusValue status;
    std::string out;
    std::vector<uint16_t> writes; // the slots written
    std::string nvram;            // afterwards
};

// Writes the bytes to a temporary update file and runs load_update on it. The machine must have
// been started before, as the slots and any fault come from there.
LoadRun load(const std::string& file_bytes) {
    blackbox::TempDir dir;
    const std::string path = dir.path + "/ZOK.BIN";
    blackbox::write_file(path, file_bytes);
    static UpdateRecords records;
    LoadRun run;
    // stdout_of returns only the text, so the status leaves the lambda through the captured run.
    run.out = stdout_of([&] { run.status = load_update(path.c_str(), &records); });
    run.writes = slots_called(kBiosUpdateWrite);
    run.nvram = nvram_bytes();
    return run;
}

// Builds the nvram.bin expected after a write. The vector is taken by value, so the caller's slots
// stay as they were; replaced must be a valid index.
std::string joined(std::vector<std::string> slots, size_t replaced, const std::string& record) {
    slots[replaced] = record;
    std::string all;
    for (const std::string& slot : slots)
        all += slot;
    return all;
}

const std::string kWarning = "WARNING: No slot available, overwriting first one\n";

struct LoadCase {
    std::string name;
    std::vector<std::string> slots;
    uint16_t slot;
    std::string out;
    UpdateStatus status; // the service's answer to the write
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// With all slots taken, load_update warns and writes slot 0. A slot count of 0 goes the same way,
// and there the service refuses the write with no_nvram.
const LoadCase kLoads[] = {
    {"own_slot", {kEmpty, kOurs, kOther}, 1, "", UpdateStatus::ok},
    {"lowest_empty_slot", {kOther, kEmpty, kEmpty}, 1, "", UpdateStatus::ok},
    {"all_taken", {kOther, kOther}, 0, kWarning, UpdateStatus::ok},
    {"slot_count_0", {}, 0, kWarning, UpdateStatus::no_nvram},
};

class LoadUpdateSlot : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadUpdateSlot, WritesTheChosenSlotOrWarnsAndOverwritesSlotZero) {
    const LoadCase& c = GetParam();
    // Revision 20h is above the 10h of kOurs, so the service does not refuse the write in own_slot
    // as not newer.
    const std::string update = update_record({kMachineSignature, 0x20});
    start_machine(c.slots);
    LoadRun run = load(update + "trailing bytes");
    EXPECT_EQ(run.status.code, c.status);
    // The final status comes from the write call, so it carries the service's AL on success and on
    // refusal alike.
    EXPECT_EQ(run.status.al, 0x42);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.writes, std::vector<uint16_t>{c.slot});
    // Without slots there is nothing to replace, and joined would index an empty vector.
    if (!c.slots.empty()) { // only the first 2048 bytes
        EXPECT_EQ(run.nvram, joined(c.slots, c.slot, update));
    }
}

INSTANTIATE_TEST_SUITE_P(LoadUpdate, LoadUpdateSlot, testing::ValuesIn(kLoads),
                         case_name<LoadCase>);

TEST(LoadUpdate, FailuresComeBackAsStatusValues) {
    const std::string update = update_record({kMachineSignature, 0x20});
    // Slot 1 is the top one of two, so the first read fails and nothing is written. The code comes
    // through SlotChoice, which has no AL, hence the 0 below.
    const BiosUpdateFault read_fails = {kBiosUpdateRead, 1, UpdateStatus::cannot_read_nvram};
    start_machine({kEmpty, kEmpty}, true, &read_fails);
    LoadRun run = load(update);
    EXPECT_EQ(run.status.code, UpdateStatus::cannot_read_nvram); // the code alone
    EXPECT_EQ(run.status.al, 0);
    EXPECT_TRUE(run.writes.empty());
    EXPECT_EQ(run.nvram, kEmpty + kEmpty);

    // The slot holds a newer revision for this processor: the write is refused.
    const std::string newer = update_record({kMachineSignature, 0x30});
    // The signature matches, so find_slot picks slot 0 without regard to the revision. The write
    // is attempted, and it is the service that turns down 20h against 30h.
    start_machine({newer});
    run = load(update);
    EXPECT_EQ(run.status.code, UpdateStatus::not_newer); // the service's answer
    EXPECT_EQ(run.status.al, 0x42);
    EXPECT_EQ(run.writes, std::vector<uint16_t>{0});
    EXPECT_EQ(run.nvram, newer);

    start_machine({kEmpty});
    // One byte short of a record. The empty lists below show that the file is refused before any
    // service call or port 80h write.
    run = load(update.substr(0, 2047));
    EXPECT_EQ(run.status.code, LoaderStatus::undefined_file_error);
    EXPECT_EQ(run.status.al, 0);
    EXPECT_TRUE(service_calls().empty());
    EXPECT_TRUE(post_codes().empty());
}

} // namespace
