// SPDX-License-Identifier: MIT
// report_status and update_service_call: the status convention end to end.
#include <gtest/gtest.h>

#include "tests/case_name.h"
#include "ucload/status_report.h"
#include "ucload/tests/run_to_end.h"
#include "ucload/tests/service_machine.h"
#include "ucload/tests/update_record_builder.h"
#include "ucload/update_service.h"

namespace {

struct StatusCase {
    std::string name;
    uint16_t status; // code, AL
    bool success;    // exit code 0, nothing printed
    const char* out;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

// The high byte becomes the status code and the cast to uint8_t keeps the low byte as AL, so
// 0x9442 gives code 94h with AL 42h.
StatusValue status_value(uint16_t status) {
    return StatusValue{static_cast<UpdateStatus>(status >> 8), static_cast<uint8_t>(status)};
}

// Rows that differ in AL alone, such as 0000 and 0042 or 9400 and 9442, pin that AL decides
// neither success nor the text of a known code. An unknown code prints both bytes as four digits,
// leading zero included (01AB). FFFF and FF00 print nothing but still give the failing exit code.
const StatusCase kStatuses[] = {
    {"0000", 0x0000, true, ""},
    {"0042", 0x0042, true, ""},
    {"9400", 0x9400, false, "\nERROR: Processor stepping not present in this system\n\n"},
    {"9442", 0x9442, false, "\nERROR: Processor stepping not present in this system\n\n"},
    {"8600", 0x8600, false,
     "\nERROR: Bios Update Function Not Implemented or not in Real Mode\n\n"},
    {"E100", 0xE100, false, "\nERROR: Binary File Not Found \n\n"},
    {"C300", 0xC300, false, "\nERROR: Cannot Allocate Memory for 32K of stack\n\n"},
    {"9900", 0x9900, false, "ERROR: Unknown error code 9900\n"},
    {"01AB", 0x01AB, false, "ERROR: Unknown error code 01AB\n"},
    {"FFFF", 0xFFFF, false, ""},
    {"FF00", 0xFF00, false, ""},
};

class Status : public testing::TestWithParam<StatusCase> {};

TEST_P(Status, PrintsTheRowOrTheUnknownLineAndGivesTheExitCode) {
    const StatusCase& c = GetParam();
    Ending e = run_to_end([&] { return report_status(status_value(c.status)); });
    // The exit code is the return value of report_status, which has to come back to its caller.
    EXPECT_TRUE(e.returned);
    EXPECT_EQ(e.result, c.success ? 0 : 255);
    EXPECT_EQ(e.out, c.out);
    EXPECT_EQ(e.err, "");
}

INSTANTIATE_TEST_SUITE_P(ReportStatus, Status, testing::ValuesIn(kStatuses), case_name<StatusCase>);

TEST(ReportStatus, EqualTextsForTheTwoPairs) {
    auto text = [](uint16_t status) {
        return run_to_end([&] { return report_status(status_value(status)); }).out;
    };
    EXPECT_EQ(text(0xE400), "\nERROR: Access Denied\n\n");
    EXPECT_EQ(text(0xE700), text(0xE400));
    EXPECT_EQ(text(0xE600), "\nERROR: Undefined File Error\n\n");
    EXPECT_EQ(text(0xE900), text(0xE600));
}

// The answer: the status code only when the carry is set, the service's AL
// and SI as returned; port 80h gets 80h, then the code.
TEST(UpdateServiceCall, AnswerPortWritesAndSlotCount) {
    // Only the read of slot 1 is set up to fail, so the first call below shows the answer without
    // carry and the second the answer with it.
    const BiosUpdateFault fault = {kBiosUpdateRead, 1, UpdateStatus::cannot_read_nvram};
    start_machine({empty_slot(), empty_slot(), empty_slot()}, true, &fault);
    // Slot 7 goes in and 3, the number of slots, comes back, so an answer that merely echoed the
    // slot passed in would not match.
    ServiceAnswer answer = update_service_call(kBiosUpdatePresence, nullptr, 7);
    EXPECT_EQ(answer.status, UpdateStatus::ok);
    EXPECT_EQ(answer.al, 0x42);
    EXPECT_EQ(answer.si, 3);

    uint8_t buffer[kRecordBytes];
    answer = update_service_call(kBiosUpdateRead, buffer, 1);
    EXPECT_EQ(answer.status, UpdateStatus::cannot_read_nvram);
    EXPECT_EQ(answer.al, 0x42);
    EXPECT_EQ(answer.si, 1); // SI as returned, whatever the call

    // Each call adds two bytes, 80h and then its own status: 00h for the presence test, 92h for
    // the failed read.
    EXPECT_EQ(post_codes(), (std::vector<uint8_t>{0x80, 0x00, 0x80, 0x92}));
    EXPECT_EQ(service_calls(), (std::vector<std::pair<uint8_t, uint16_t>>{{0x00, 7}, {0x03, 1}}));
}

} // namespace
