// find_slot and load_update against a model of the BIOS update service.
#include <gtest/gtest.h>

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
    slot.replace(12, 4, "\xFF\xFF\xFF\xFF");
    return slot;
}

struct SearchCase {
    const char* name;
    std::vector<std::string> slots;
    uint16_t expected;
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
        {"all taken by others", {kOther, kOther, wide}, kNoSlot, {2, 1, 0}},
        {"no slots", {}, kNoSlot, {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        service = ServiceModel{};
        service.slots = c.slots;
        EXPECT_EQ(find_slot(0x0652), c.expected);
        EXPECT_EQ(service.reads(), c.reads);
    }
}

TEST(FindSlot, AFailingCallEndsTheSearchWithItsCode) {
    service = ServiceModel{};
    service.fail_function = 0x00;
    service.fail_code = 0x86;
    EXPECT_EQ(find_slot(0x0652), 0xFF86);
    EXPECT_TRUE(service.reads().empty());

    service = ServiceModel{};
    service.slots = {kEmpty, kEmpty, kEmpty, kEmpty};
    service.fail_function = 0x03;
    service.fail_slot = 2;
    service.fail_code = 0x92;
    EXPECT_EQ(find_slot(0x0652), 0xFF92);
    EXPECT_EQ(service.reads(), (std::vector<uint16_t>{3, 2}));
}

// A BIOS that leaves AL nonzero on success (42h of D042h, as the model does by
// default) still gets its slots searched: only the status code counts.
TEST(FindSlot, SuccessWithNonzeroAlIsNoFailure) {
    service = ServiceModel{};
    service.al = 0x42;
    service.slots = {kOther, kOurs};
    EXPECT_EQ(find_slot(0x0652), 1);
}

struct LoadRun {
    uint16_t status;
    std::string out;
    ServiceModel service;
};

LoadRun load(const std::string& file_bytes, const ServiceModel& model) {
    blackbox::TempDir dir;
    const std::string path = dir.path + "/ZOK.BIN";
    blackbox::write_file(path, file_bytes);
    service = model;
    LoadRun run;
    run.out = stdout_of([&] { run.status = load_update(path.c_str()); });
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
        EXPECT_EQ(run.status, 0x0042);
        EXPECT_EQ(run.out, c.out);
        ASSERT_EQ(run.service.written.size(), 1u);
        EXPECT_EQ(run.service.written[0].first, c.slot);
        EXPECT_EQ(run.service.written[0].second, update); // only the first 2048 bytes
    }
}

// A processor whose signature is wider than 16 bits: its update replaces its
// own slot, never the slot of the processor with the same low 16 bits.
TEST(LoadUpdate, WideSignatureTakesItsOwnSlot) {
    const std::string update = update_record({0x00010652, 0x34});
    ServiceModel model;
    model.cpu = 0x00010652;
    model.slots = {update_record({0x0652, 0x10}), update_record({0x00010652, 0x30})};
    LoadRun run = load(update, model);
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(run.service.written.size(), 1u);
    EXPECT_EQ(run.service.written[0].first, 1);

    // The reserved bits 14-15 and 28-31 of EAX are not part of the signature.
    model.cpu = 0xF001C652;
    run = load(update, model);
    ASSERT_EQ(run.service.written.size(), 1u);
    EXPECT_EQ(run.service.written[0].first, 1);
}

TEST(LoadUpdate, FailuresComeBackAsStatusValues) {
    const std::string update = update_record({0x0652, 0x20});
    ServiceModel search_fails;
    search_fails.slots = {kEmpty, kEmpty};
    search_fails.fail_function = 0x03;
    search_fails.fail_slot = 1;
    search_fails.fail_code = 0x92;
    LoadRun run = load(update, search_fails);
    EXPECT_EQ(run.status, 0x9200); // the code alone, nothing written
    EXPECT_TRUE(run.service.written.empty());

    ServiceModel write_fails;
    write_fails.slots = {kEmpty};
    write_fails.fail_function = 0x01;
    write_fails.fail_slot = 0;
    write_fails.fail_code = 0x98;
    run = load(update, write_fails);
    EXPECT_EQ(run.status, 0x9842); // the service's raw result

    run = load(update.substr(0, 2047), ServiceModel{});
    EXPECT_EQ(run.status, 0xE600);
    EXPECT_TRUE(run.service.calls.empty());
}

} // namespace
