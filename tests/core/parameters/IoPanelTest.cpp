/*
 * Exercises the I/O panel owned by a ParameterPage against the simulated drive. The fixture maps
 * the inversion groups X0-4, X5-9, X10-14, Y0-4 and Y5-9 to Pr80..Pr84, each holding one decimal
 * digit per box, and names the registers that light the X, Y and output-status lamps. Clicks and
 * hot keys toggle a box and, when connected, write its group by reading the drive's current value
 * and changing only that box's digit. During a capture, keys only set bits in a shared request
 * word that ApplyCaptureRequests applies later. RunIoService does the pending work in a fixed
 * order.
 */
#include <gtest/gtest.h>

#include "ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/ParameterPage.h"

namespace tevra {
namespace {

using test::Request;

// Command codes in the drive log: the single-word read and the single-word write.
constexpr int kReadWord = 0x10, kWriteWord = 0x11;
// Register numbers handed to the panel for the X input word, the Y output word and the output
// status word.
constexpr uint16_t kXReg = 0x6FC0, kYReg = 0x6FC2, kOutStus = 0x6FC3;

class IoPanelTest : public test::SimDriveTest {
  protected:
    void SetUp() override {
        test::SimDriveTest::SetUp();
        // Group parameters in box order. Boxes 0..15 are X0..X15 and YBox(i) is box 16 + i, as
        // bits 18 and 20 of the request word stand for Y2 and Y4 below.
        io_.X0_4 = 0x80;
        io_.X5_9 = 0x81;
        io_.X10_14 = 0x82;
        io_.Y0_4 = 0x83;
        io_.Y5_9 = 0x84;
        io_.XRegNumber = kXReg;
        io_.YRegNumber = kYReg;
        status_.Number = kOutStus;
        page_ =
            std::make_unique<ParameterPage>(link(), dialogs_, readFailures_, false, io_, status_);
        // Grid rows for Pr10 and the five group Pr, in this order, so Pr81 is grid row 3.
        ParameterList entries;
        for (uint16_t pr : {0x10, 0x80, 0x81, 0x82, 0x83, 0x84}) {
            entries.append(test::Entry(pr, "Uint16", "0", 0, 11111));
        }
        page_->SetEntries(entries);
        // Clears what building the page sent, so each test sees only its own requests.
        drive().clearLog();
    }
    IoPanel& io() { return page_->io(); }

    IoDefinition io_;
    RegisterEntry status_;
    test::RecordingDialogs dialogs_;
    DialogReadFailures readFailures_{dialogs_};
    std::unique_ptr<ParameterPage> page_;
};

// Set bits of the X word light input lamps Lime. For Y, only Y0..Y3 are shown, Fuchsia when set
// and Grey when clear; Y4..Y6 stay Idle though bits 4..6 are set. 0x0200 lights direction but not
// pulse, 0x0800 in the output status lights servo-on, and successful reads reset LinkFailureCount
// to 0.
TEST_F(IoPanelTest, LampsFollowTheStatusWords) {
    drive().setRam(kXReg, 0x8101);  // X0, X8, X15
    drive().setRam(kYReg, 0x0076);  // Y1, Y2 (bits 4..6 are not shown)
    drive().setRam(IoPanel::kPulseDirectionRegister, 0x0200);
    drive().setRam(kOutStus, 0x0800);
    link().LinkFailureCount = 5;
    io().UpdateIoLamps();
    io().UpdatePulseDirectionLamps();
    io().UpdateServoOnLamp();
    for (int i = 0; i < IoPanel::kInputs; ++i) {
        EXPECT_EQ(io().inputLamp(i),
                  i == 0 || i == 8 || i == 15 ? LampColour::Lime : LampColour::Idle)
            << i;
    }
    const LampColour y[] = {LampColour::Grey, LampColour::Fuchsia, LampColour::Fuchsia,
                            LampColour::Grey, LampColour::Idle,    LampColour::Idle,
                            LampColour::Idle};
    for (int i = 0; i < IoPanel::kOutputs; ++i) {
        EXPECT_EQ(io().outputLamp(i), y[i]) << i;
    }
    EXPECT_EQ(io().pulseLamp(), LampColour::Grey);
    EXPECT_EQ(io().directionLamp(), LampColour::Lime);
    EXPECT_EQ(io().servoOnLamp(), LampColour::Lime);
    EXPECT_EQ(link().LinkFailureCount, 0);
}

// All bits are set first, then cleared with one failing read: X lamps keep their old colours while
// Y0..Y3 turn Grey. A failed servo-status read raises LinkFailureCount by one, 2 to 3, and keeps
// the lamp; setLampsIdle then sets every lamp Idle without reading.
TEST_F(IoPanelTest, FailedReadsLeaveLampsAndCountTheStatusRead) {
    drive().setRam(kXReg, 0xFFFF);
    drive().setRam(kYReg, 0x000F);
    io().UpdateIoLamps();
    drive().setRam(kXReg, 0);
    drive().setRam(kYReg, 0);
    // The X word's read fails, the Y word's succeeds.
    drive().addFault({sim::FaultKind::NoReply, kReadWord, 1, 0});
    io().UpdateIoLamps();
    EXPECT_EQ(io().inputLamp(3), LampColour::Lime);
    EXPECT_EQ(io().outputLamp(3), LampColour::Grey);

    drive().setRam(kOutStus, 0x0800);
    io().UpdateServoOnLamp();
    link().LinkFailureCount = 2;
    drive().addFault({sim::FaultKind::NoReply, kReadWord, 1, 0});
    io().UpdateServoOnLamp();
    EXPECT_EQ(link().LinkFailureCount, 3);
    EXPECT_EQ(io().servoOnLamp(), LampColour::Lime);

    io().setLampsIdle();
    EXPECT_EQ(io().inputLamp(3), LampColour::Idle);
    EXPECT_EQ(io().outputLamp(0), LampColour::Idle);
    EXPECT_EQ(io().servoOnLamp(), LampColour::Idle);
    EXPECT_EQ(io().pulseLamp(), LampColour::Idle);
}

// The units digit is the first box of its group: 10110 gives X0 off, X1 on, X2 on, X3 off, X4 on.
// 1 in Pr81 sets only X5, 11111 sets all of X10..X14, and X15 has no group. GroupValue counts
// groups from 1 (Pr80 is group 1) and returns what was read; loading marks nothing to write or
// refresh.
TEST_F(IoPanelTest, InversionDigitsLoadEveryBoxAndLoadingWritesNothing) {
    drive().setRam(0x80, 10110);
    drive().setRam(0x81, 1);
    drive().setRam(0x82, 11111);
    drive().setRam(0x83, 10001);
    drive().setRam(0x84, 11);
    io().LoadInversionBoxes();
    const bool expected[] = {false, true,  true,  false, true,  // 10110
                             true,  false, false, false, false, true, true, true, true, true,
                             false,                             // X15: no group
                             true,  false, false, false, true,  // 10001: Y0 and Y4
                             true,  true};                      // 11: Y5 and Y6
    for (int box = 0; box < IoPanel::kBoxes; ++box) {
        EXPECT_EQ(io().boxChecked(box), expected[box]) << box;
    }
    EXPECT_EQ(io().GroupValue(1), 10110);
    EXPECT_EQ(io().GroupValue(4), 10001);
    EXPECT_EQ(io().GroupValue(5), 11);
    EXPECT_FALSE(io().InversionWritePending);
    EXPECT_FALSE(io().anyGroupDirty());
}

// Connecting and three service ticks send only reads: Pr83 and Pr84 keep 10000 and 11, and the
// boxes show them, Y4 from 10000 and Y6 from 11.
TEST_F(IoPanelTest, ConnectingNeverWritesTheInversionGroups) {
    drive().setRam(0x83, 10000);
    drive().setRam(0x84, 11);
    page_->LinkStateChanged(true);
    for (int tick = 0; tick < 3; ++tick) {
        page_->RunIoService();
    }
    for (const Request& r : test::NativeRequests(drive())) {
        EXPECT_NE(r.command, kWriteWord) << std::hex << r.address;
    }
    EXPECT_EQ(drive().ram(0x83), 10000);
    EXPECT_EQ(drive().ram(0x84), 11);
    EXPECT_TRUE(io().boxChecked(IoPanel::YBox(4)));
    EXPECT_TRUE(io().boxChecked(IoPanel::YBox(6)));
}

// The click re-reads Pr83 and toggles only the units digit of what the drive holds, so 10100
// becomes 10101, not the 10001 the stale load would give. Pr84 is not touched, and the boxes are
// refreshed from the written value, so Y2 now shows checked.
TEST_F(IoPanelTest, AClickWritesOnlyItsDigitOverWhatTheDriveHolds) {
    drive().setRam(0x83, 10000);
    drive().setRam(0x84, 11);
    io().LoadInversionBoxes();
    // Since the load, Pr83 was written through the grid (or by another tool).
    drive().setRam(0x83, 10100);
    drive().clearLog();
    io().clickBox(IoPanel::YBox(0));
    page_->RunIoService();
    std::vector<Request> writes;
    for (const Request& r : test::NativeRequests(drive())) {
        if (r.command == kWriteWord) {
            writes.push_back(r);
        }
    }
    EXPECT_EQ(writes, (std::vector<Request>{{kWriteWord, 0x83, 10101}}));
    EXPECT_EQ(drive().ram(0x84), 11);
    EXPECT_TRUE(io().boxChecked(IoPanel::YBox(2)));  // the boxes show what was written

    // A group whose read fails is not written; its boxes are reloaded on the next tick.
    drive().clearLog();
    // Every read fails, so WriteInversionGroup(1), Pr80's group, returns false without writing and
    // marks a reload; the next tick reloads 0 and unchecks X1 again.
    drive().addFault({sim::FaultKind::NoReply, kReadWord, sim::kForever, 0});
    io().clickBox(1);
    EXPECT_FALSE(io().WriteInversionGroup(1));
    drive().clearFaults();
    EXPECT_TRUE(io().InversionReloadPending);
    page_->RunIoService();
    EXPECT_EQ(drive().ram(0x80), 0);
    EXPECT_FALSE(io().boxChecked(1));
}

// HandleHotKey takes the digit, then Alt, Shift and Ctrl, then whether a capture runs, then the
// request word. Outside a capture the key acts at once and clears requests still held in the word
// (here 0x5): Ctrl+2 reads Pr83 (0) and writes 100, the hundreds digit being Y2.
TEST_F(IoPanelTest, HotKeyOutsideACaptureTogglesAndWritesAtOnce) {
    std::atomic<uint32_t> requests{0x5};
    // Ctrl+2: Y2ChK.
    EXPECT_TRUE(io().HandleHotKey(2, false, false, true, false, &requests));
    EXPECT_EQ(requests.load(), 0u);
    EXPECT_TRUE(io().boxChecked(IoPanel::YBox(2)));
    const std::vector<Request> expected = {{kReadWord, 0x83, 0}, {kWriteWord, 0x83, 100}};
    EXPECT_EQ(test::NativeRequests(drive()), expected);
    EXPECT_FALSE(io().InversionWritePending);
    // The cells of the touched group are re-read on the next service tick.
    EXPECT_TRUE(io().InversionGroupDirty[3]);

    // Alt+Ctrl+1 toggles X1ChK and Y1ChK.
    io().HandleHotKey(1, true, false, true, false, &requests);
    EXPECT_TRUE(io().boxChecked(1));
    EXPECT_TRUE(io().boxChecked(IoPanel::YBox(1)));
    // Ctrl+7 and Shift+6 are not inversion keys.
    EXPECT_FALSE(io().HandleHotKey(7, false, false, true, false, &requests));
    EXPECT_FALSE(io().HandleHotKey(6, false, true, false, false, &requests));
}

// Shift is set for digits 0..5 and Ctrl for 4..6, so 4 and 5 carry both. Every call returns false,
// with and without a capture, and the request word stays 0. Capture bits 10, 15 and 20 (X10, X15,
// Y4) and a click on X12 likewise change no box and send nothing.
TEST_F(IoPanelTest, KeysNeverChangeABoxTheUserCannotClick) {
    // X10..X15 and Y4..Y6 are disabled in this family's panel: Shift+0..5 and Ctrl+4..6
    // change nothing, outside a capture and during one.
    std::atomic<uint32_t> requests{0};
    for (int digit = 0; digit <= 6; ++digit) {
        EXPECT_FALSE(io().HandleHotKey(digit, false, digit <= 5, digit >= 4, false, &requests))
            << digit;
        EXPECT_FALSE(io().HandleHotKey(digit, false, digit <= 5, digit >= 4, true, &requests))
            << digit;
    }
    EXPECT_EQ(requests.load(), 0u);
    io().ApplyCaptureRequests((1u << 10) | (1u << 15) | (1u << 20));
    io().clickBox(IoPanel::XBox(12));
    for (int box = 0; box < IoPanel::kBoxes; ++box) {
        EXPECT_FALSE(io().boxChecked(box)) << box;
    }
    EXPECT_TRUE(test::NativeRequests(drive()).empty());
    EXPECT_FALSE(io().InversionWritePending);
}

// With the X5..X9 group unset, box 5 is disabled: a click, Alt+5 and capture bit 6 change nothing,
// no request goes to address 0, and none is a write.
TEST_F(IoPanelTest, AGroupWithoutAParameterIsNeitherReadNorWritten) {
    io_.X5_9.reset();
    page_->LinkStateChanged(true);
    page_->RunIoService();
    EXPECT_FALSE(io().boxEnabled(5));
    io().clickBox(5);
    std::atomic<uint32_t> requests{0};
    EXPECT_FALSE(io().HandleHotKey(5, true, false, false, false, &requests));
    io().ApplyCaptureRequests(1u << 6);
    page_->RunIoService();
    EXPECT_FALSE(io().boxChecked(5));
    EXPECT_FALSE(io().boxChecked(6));
    for (const Request& r : test::NativeRequests(drive())) {
        EXPECT_NE(r.address, 0u);
        EXPECT_NE(r.command, kWriteWord);
    }
}

// Alt+3 only sets bit 3. A newer key replaces the word instead of adding to it: Alt+Ctrl+2 leaves
// bits 2 and 18 and drops 3. ApplyCaptureRequests, given the word taken with exchange(0), toggles
// X2 and Y2 and writes each group in turn, read then write, 100 for the hundreds digit.
TEST_F(IoPanelTest, HotKeyDuringACaptureOnlyRecordsTheRequest) {
    std::atomic<uint32_t> requests{0};
    EXPECT_TRUE(io().HandleHotKey(3, true, false, false, true, &requests));
    EXPECT_EQ(requests.load(), 1u << 3);
    // A newer key replaces the requests not yet taken.
    io().HandleHotKey(2, true, false, true, true, &requests);
    EXPECT_EQ(requests.load(), (1u << 2) | (1u << 18));
    EXPECT_TRUE(test::NativeRequests(drive()).empty());
    EXPECT_FALSE(io().boxChecked(3));

    // The capture hands them back between records: toggle and write the box's group.
    io().ApplyCaptureRequests(requests.exchange(0));
    EXPECT_TRUE(io().boxChecked(2));
    EXPECT_TRUE(io().boxChecked(IoPanel::YBox(2)));
    const std::vector<Request> expected = {{kReadWord, 0x80, 0},
                                           {kWriteWord, 0x80, 100},
                                           {kReadWord, 0x83, 0},
                                           {kWriteWord, 0x83, 100}};
    EXPECT_EQ(test::NativeRequests(drive()), expected);
}

// Pr81 holds 10 and X5 is clicked, so the pending write reads 10 and writes 11. Order: the X and Y
// status words, the read-modify-write of Pr81, a re-read of Pr81 for its cell, the reload of all
// five groups that InversionReloadPending asks for, then the pulse/direction register and the
// output status.
TEST_F(IoPanelTest, ServiceRunsItsStepsInOrder) {
    drive().setRam(0x81, 10);
    io().clickBox(5);  // connected: a write and a cell refresh become pending
    io().InversionReloadPending = true;
    page_->RunIoService();
    const std::vector<Request> expected = {
        {kReadWord, kXReg, 0},
        {kReadWord, kYReg, 0},
        {kReadWord, 0x81, 0},
        {kWriteWord, 0x81, 11},
        {kReadWord, 0x81, 0},
        {kReadWord, 0x80, 0},
        {kReadWord, 0x81, 0},
        {kReadWord, 0x82, 0},
        {kReadWord, 0x83, 0},
        {kReadWord, 0x84, 0},
        {kReadWord, IoPanel::kPulseDirectionRegister, 0},
        {kReadWord, kOutStus, 0},
    };
    std::vector<Request> got = test::NativeRequests(drive());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].command, expected[i].command) << i;
        EXPECT_EQ(got[i].address, expected[i].address) << i;
    }
    // X5ChK was clicked on, so the write of group 2 sets its units digit.
    EXPECT_EQ(got[3].value, 11u);
    // Grid row 3 is Pr81, showing the written 11 after three spaces.
    EXPECT_EQ(page_->grid().cell(3, 2), QStringLiteral("   11"));
    EXPECT_FALSE(io().anyGroupDirty());
    EXPECT_FALSE(io().InversionReloadPending);
}

// While disconnected, a click only toggles its box and queues neither a write nor a cell refresh.
// Once connected, X15 toggles but queues no write, as it has no group.
TEST_F(IoPanelTest, ClicksWhileDisconnectedOnlyToggle) {
    link().setConnected(false);
    io().clickBox(2);
    EXPECT_TRUE(io().boxChecked(2));
    EXPECT_FALSE(io().InversionWritePending);
    EXPECT_FALSE(io().anyGroupDirty());
    link().setConnected(true);
    io().clickBox(15);  // X15 belongs to no group
    EXPECT_FALSE(io().InversionWritePending);
}

}  // namespace
}  // namespace tevra
