/*
 * Keeps one registered maker in file-static state; make calls it or answers nullptr.
 */
#include "engine/runtime/VXStatsOverlay.h"

namespace {

VXStatsOverlay::Maker registeredMaker = nullptr;

}  // namespace

void VXStatsOverlay::setMaker(Maker maker) { registeredMaker = maker; }

Ref<VXStatsOverlay> VXStatsOverlay::make() { return registeredMaker ? registeredMaker() : nullptr; }
