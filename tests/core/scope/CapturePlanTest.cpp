/*
 * Tests CapturePlan::make, which fits up to four scope channels into at most four 16-bit words per
 * sample. Channels are taken in order, and each one that is on, has a captured type and a found
 * source takes one word if 16-bit or two if 32-bit. A channel that would not fit is left out,
 * while a later, smaller channel may still fit. From the word count the cases derive the mode: 1
 * word gives 0x20 and 2 bytes, 2 words give 0x21 and 4 bytes, 3 or 4 words give 0x22 and 8 bytes.
 * slotValue splits a raw little-endian sample back into the value of each slot.
 */
#include <gtest/gtest.h>

#include "scope/CapturePlan.h"
#include "scope/SampleType.h"

namespace tevra {
namespace {

using namespace sample_type;

constexpr uint8_t kOff = 0xFF;  // marks a channel that is switched off

// Bit n of mask stands for channel n+1. slots lists the source slot of each word, with a 32-bit
// channel's second word at slot+1.
struct PlanCase {
    const char* name;
    std::array<uint8_t, 4> types;  // kOff: channel off
    uint8_t mask;
    int words;
    uint8_t mode;
    int bytesPerSample;
    std::vector<uint16_t> slots;
};

// Channel n (counting from 1) gets source slot 0x100*n, so each expected slot shows which channel
// it came from.
std::array<CaptureChannel, 4> channelsFor(const std::array<uint8_t, 4>& types) {
    std::array<CaptureChannel, 4> channels;
    for (int ch = 0; ch < 4; ++ch) {
        channels[ch].On = types[ch] != kOff;
        channels[ch].SampleType = types[ch] == kOff ? 0 : types[ch];
        channels[ch].SourceSlot = uint16_t(0x100 * (ch + 1));
    }
    return channels;
}

// Worked examples. Int16+Int32+Int32 uses 1+2 words, the third channel's two words no longer fit,
// and a 16-bit CH4 still takes word 4 (mask 0b1011). Int32+Int32 fills all four words, so CH3 is
// dropped. Int16+Int16+Int32 also fills four words, so CH4 is dropped. iq(3) and uiq(15) take one
// word, iq(20) takes two, and types 4 and 70 are not captured.
TEST(CapturePlan, ChannelsWordsSlotsAndMode) {
    const PlanCase cases[] = {
        {"uint16 alone", {kUint16, kOff, kOff, kOff}, 0b0001, 1, 0x20, 2, {0x100}},
        {"int16 + int32", {kInt16, kInt32, kOff, kOff}, 0b0011, 3, 0x22, 8, {0x100, 0x200, 0x201}},
        {"two 16-bit", {kInt16, kOff, kUint16, kOff}, 0b0101, 2, 0x21, 4, {0x100, 0x300}},
        {"one 32-bit on CH4", {kOff, kOff, kOff, kFloat32}, 0b1000, 2, 0x21, 4, {0x400, 0x401}},
        {"CH3 left out after four words",
         {kInt32, kInt32, kInt16, kOff},
         0b0011,
         4,
         0x22,
         8,
         {0x100, 0x101, 0x200, 0x201}},
        {"a 32-bit CH3 that would be cut to its low word is left out",
         {kInt16, kInt32, kInt32, kOff},
         0b0011,
         3,
         0x22,
         8,
         {0x100, 0x200, 0x201}},
        {"a 16-bit CH4 still fits after a left-out CH3",
         {kInt16, kInt32, kInt32, kInt16},
         0b1011,
         4,
         0x22,
         8,
         {0x100, 0x200, 0x201, 0x400}},
        {"a 32-bit CH4 after three words is left out",
         {kInt16, kInt16, kUint16, kFloat32},
         0b0111,
         3,
         0x22,
         8,
         {0x100, 0x200, 0x300}},
        {"four 16-bit",
         {kInt16, kUint16, iq(3), uiq(15)},
         0b1111,
         4,
         0x22,
         8,
         {0x100, 0x200, 0x300, 0x400}},
        {"CH4 left out after CH3",
         {kInt16, kInt16, kInt32, kInt16},
         0b0111,
         4,
         0x22,
         8,
         {0x100, 0x200, 0x300, 0x301}},
        {"types that are not captured", {4, 70, 255, kOff}, 0, 0, 0, 0, {}},
        {"uncaptured CH1, 32-bit fixed point CH2",
         {4, iq(20), kOff, kOff},
         0b0010,
         2,
         0x21,
         4,
         {0x200, 0x201}},
        {"all off", {kOff, kOff, kOff, kOff}, 0, 0, 0, 0, {}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        CapturePlan plan = CapturePlan::make(channelsFor(c.types));
        EXPECT_EQ(plan.Mask, c.mask);
        EXPECT_EQ(plan.WordCount, c.words);
        EXPECT_EQ(plan.Mode, c.mode);
        EXPECT_EQ(plan.bytesPerSample(), c.bytesPerSample);
        // The quad frame is used exactly when the plan needs three or more words.
        EXPECT_EQ(plan.useQuadFrame(), c.words >= 3);
        ASSERT_EQ(plan.SlotCount, int(c.slots.size()));
        for (size_t k = 0; k < c.slots.size(); ++k) {
            EXPECT_EQ(plan.Slots[k], c.slots[k]) << "slot " << k;
        }
    }
}

// A channel whose source was not found is dropped like a channel that is off. The remaining CH2
// and CH3 then take words 0 and 1.
TEST(CapturePlan, ChannelsWithoutASourceAreLeftOut) {
    std::array<CaptureChannel, 4> channels = channelsFor({kInt32, kUint16, kInt16, kOff});
    channels[0].SourceFound = false;
    CapturePlan plan = CapturePlan::make(channels);
    EXPECT_EQ(plan.Mask, 0b0110);
    EXPECT_EQ(plan.WordCount, 2);
    EXPECT_EQ(plan.Mode, 0x21);
    EXPECT_EQ(plan.Slots[0], 0x200);
    EXPECT_EQ(plan.Slots[1], 0x300);
    channels[1].SourceFound = channels[2].SourceFound = false;
    EXPECT_EQ(CapturePlan::make(channels).Mask, 0);
}

// For a 16-bit slot the word is returned zero-extended: bytes 01 80 give 0x8001, not a negative
// value. The 32-bit slot joins words 1 and 2 with the low word first, giving 0xABCD1234, and slot
// 2 reads bytes 6-7 as 0xBEEF.
TEST(CapturePlan, HandsOutTheWordsOfOneSample) {
    // CH1 INT16, CH2 INT32, CH3 INT16: 8 bytes; the fourth word is ignored.
    CapturePlan plan = CapturePlan::make(channelsFor({kInt16, kInt32, kInt16, kOff}));
    const uint8_t sample[8] = {0x01, 0x80, 0x34, 0x12, 0xCD, 0xAB, 0xEF, 0xBE};
    EXPECT_EQ(plan.slotValue(sample, 0), 0x8001u);  // zero-extended
    EXPECT_EQ(plan.slotValue(sample, 1), 0xABCD1234u);
    EXPECT_EQ(plan.slotValue(sample, 2), 0xBEEFu);

    // CH1 INT32 alone: bytes 34 12 CD AB, the low word first.
    CapturePlan single = CapturePlan::make(channelsFor({kInt32, kOff, kOff, kOff}));
    const uint8_t bytes[4] = {0x34, 0x12, 0xCD, 0xAB};
    // The expression spells out the little-endian join: 0x1234 + 65536*0xABCD = 0xABCD1234.
    EXPECT_EQ(single.slotValue(bytes, 0), 0x34u + 256u * 0x12u + 65536u * (0xCDu + 256u * 0xABu));
}

}  // namespace
}  // namespace tevra
