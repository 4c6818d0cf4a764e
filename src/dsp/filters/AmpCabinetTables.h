#pragma once

namespace AmpCabinet
{
constexpr int numModels = 10;
constexpr int numSections = 16;

/** Section types of sections 0 and 1 per model (1 low cut shelf, 2 bell, 3 high cut shelf); the rest are bells. */
constexpr int shelfTypes[numModels][2] = { { 3, 1 }, { 3, 1 }, { 1, 3 }, { 3, 1 }, { 3, 1 },
                                           { 3, 1 }, { 1, 3 }, { 3, 2 }, { 3, 3 }, { 3, 3 } };
} // namespace AmpCabinet

/** Per model, sixteen cabinet sections: frequency as a fraction of 22050 Hz, bandwidth, linear gain. */
extern const double ampCabinetTables[AmpCabinet::numModels][AmpCabinet::numSections][3];
