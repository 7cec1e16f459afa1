// The literal step table: its telling values, and every entry the nearest
// float to 10^(0.0664f i) as the portable power works it out.
#include <gtest/gtest.h>

#include "dsp/portable_math.h"
#include "format/audio/audio_step_table.h"

TEST(AudioStepTable, TellingValues) {
    EXPECT_EQ(kAudioStepSize[0], 1.0f);
    // 0.0664f * 15 rounds to 0.99600005f: just under ten.
    EXPECT_NEAR(kAudioStepSize[15], 9.9083206f, 1e-6f);
    EXPECT_EQ(kAudioStepSize[255], 0x1.2fc7b8p+56f);
    for (int i = 1; i < 256; ++i) EXPECT_GT(kAudioStepSize[i], kAudioStepSize[i - 1]) << i;
}

TEST(AudioStepTable, EqualsThePortablePower) {
    for (int i = 0; i < 256; ++i) EXPECT_EQ(kAudioStepSize[i], PortableExp10f(0.0664f * static_cast<float>(i))) << i;
}
