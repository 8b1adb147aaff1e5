// find_slot and load_update against a model of the BIOS update service.
#include <gtest/gtest.h>

#include "platform/update_record.h"
#include "tests/blackbox/runner.h"
#include "ucload/slot_search.h"
#include "ucload/tests/run_to_end.h"
#include "ucload/tests/service_model.h"
#include "ucload/tests/update_record_builder.h"
#include "ucload/update_file.h"

namespace {

const std::string kEmpty = empty_slot();
const std::string kOurs = update_record({0x0652, 0x10});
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
    std::string wide = update_record({0x00010652, 0x10});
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
        service = ServiceModel{};
        service.slots = c.slots;
        const SearchOutcome found = search(0x0652);
        EXPECT_EQ(found.slot, c.expected);
        EXPECT_EQ(found.failure, UpdateStatus::ok);
        EXPECT_EQ(service.reads(), c.reads);
    }
}

TEST(FindSlot, AFailingCallEndsTheSearchWithItsCode) {
    service = ServiceModel{};
    service.fail_function = 0x00;
    service.fail_code = 0x86;
    EXPECT_EQ(search(0x0652).failure, UpdateStatus::not_implemented);
    EXPECT_TRUE(service.reads().empty());

    service = ServiceModel{};
    service.slots = {kEmpty, kEmpty, kEmpty, kEmpty};
    service.fail_function = 0x03;
    service.fail_slot = 2;
    service.fail_code = 0x92;
    EXPECT_EQ(search(0x0652).failure, UpdateStatus::cannot_read_nvram);
    EXPECT_EQ(service.reads(), (std::vector<uint16_t>{3, 2}));
}

// A BIOS that leaves AL nonzero on success (42h of D042h, as the model does by
// default) still gets its slots searched: only the status code counts.
TEST(FindSlot, SuccessWithNonzeroAlIsNoFailure) {
    service = ServiceModel{};
    service.al = 0x42;
    service.slots = {kOther, kOurs};
    EXPECT_EQ(search(0x0652).slot, 1);
}

struct LoadRun {
    StatusValue status;
    std::string out;
    ServiceModel service;
};

LoadRun load(const std::string& file_bytes, const ServiceModel& model) {
    blackbox::TempDir dir;
    const std::string path = dir.path + "/ZOK.BIN";
    blackbox::write_file(path, file_bytes);
    service = model;
    LoadRun run;
    static UpdateRecords records;
    run.out = stdout_of([&] { run.status = load_update(path.c_str(), &records); });
    run.service = service;
    return run;
}

TEST(LoadUpdate, WritesTheChosenSlotOrWarnsAndOverwritesSlotZero) {
    const std::string update = update_record({0x0652, 0x20});
    struct Case {
        const char* name;
        std::vector<std::string> slots;
        uint16_t slot;
        const char* out;
    } cases[] = {
        {"own slot", {kEmpty, kOurs, kOther}, 1, ""},
        {"lowest empty slot", {kOther, kEmpty, kEmpty}, 1, ""},
        {"all taken", {kOther, kOther}, 0, "WARNING: No slot available, overwriting first one\n"},
        {"slot count 0", {}, 0, "WARNING: No slot available, overwriting first one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceModel model;
        model.slots = c.slots;
        LoadRun run = load(update + "trailing bytes", model);
        EXPECT_EQ(run.status.code, UpdateStatus::ok);
        EXPECT_EQ(run.status.al, 0x42);
        EXPECT_EQ(run.out, c.out);
        ASSERT_EQ(run.service.written.size(), 1u);
        EXPECT_EQ(run.service.written[0].first, c.slot);
        EXPECT_EQ(run.service.written[0].second, update); // only the first 2048 bytes
    }
}

TEST(LoadUpdate, ComparesTheWholeSignatureWithoutItsReservedBits) {
    const struct {
        uint32_t eax, signature;
    } cases[] = {
        {0x00000652, 0x00000652}, // P6 era: unchanged
        {0x00010652, 0x00010652}, // extended model
        {0x0FF00F00, 0x0FF00F00}, // extended family
        {0xF000C652, 0x00000652}, // reserved bits 31-28 and 15-14
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.eax);
        ServiceModel model;
        model.cpu = c.eax;
        model.slots = {kOther, update_record({c.signature, 0x10}), kEmpty};
        LoadRun run = load(update_record({c.signature, 0x20}), model);
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(run.service.written.size(), 1u);
        EXPECT_EQ(run.service.written[0].first, 1);
    }
}

TEST(LoadUpdate, FailuresComeBackAsStatusValues) {
    const std::string update = update_record({0x0652, 0x20});
    ServiceModel search_fails;
    search_fails.slots = {kEmpty, kEmpty};
    search_fails.fail_function = 0x03;
    search_fails.fail_slot = 1;
    search_fails.fail_code = 0x92;
    LoadRun run = load(update, search_fails);
    EXPECT_EQ(run.status.code, UpdateStatus::cannot_read_nvram); // the code alone
    EXPECT_EQ(run.status.al, 0);
    EXPECT_TRUE(run.service.written.empty());

    ServiceModel write_fails;
    write_fails.slots = {kEmpty};
    write_fails.fail_function = 0x01;
    write_fails.fail_slot = 0;
    write_fails.fail_code = 0x98;
    run = load(update, write_fails);
    EXPECT_EQ(run.status.code, UpdateStatus::not_newer); // the service's answer
    EXPECT_EQ(run.status.al, 0x42);

    run = load(update.substr(0, 2047), ServiceModel{});
    EXPECT_EQ(run.status.code, UpdateStatus::undefined_file_error);
    EXPECT_EQ(run.status.al, 0);
    EXPECT_TRUE(run.service.calls.empty());
}

} // namespace
