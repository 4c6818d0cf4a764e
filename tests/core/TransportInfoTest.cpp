#include "core/TransportInfo.h"

#include <gtest/gtest.h>

TEST (TransportInfo, PointersNameTheirOwnFields)
{
    TransportInfo t;
    EXPECT_EQ (t.pSampleRate, &t.sampleRate);
    EXPECT_EQ (t.pBpm, &t.bpm);
    EXPECT_EQ (t.pTwoOverSampleRate, &t.twoOverSampleRate);
    EXPECT_DOUBLE_EQ (t.twoOverSampleRate, 2.0 / 44100.0);
    EXPECT_EQ (t.mainInputChannels, 4);

    t.oversamplingFactor = 4;
    t.setSampleRate (96000.0, 1024);
    EXPECT_DOUBLE_EQ (*t.pOversampledRate, 384000.0);
    EXPECT_DOUBLE_EQ (t.samplesPerTwoBeats, 96000.0);
    EXPECT_EQ (*t.pBlockSize, 1024);
}
