/*
 * One file-static profile backs every accessor: it starts as the default profile, setProfile
 * replaces it whole, and bounds, scale and idiom are read from it.
 */
#include "platform/MainScreen.h"

namespace platform {
namespace {
DeviceProfile current = DeviceProfile::defaultProfile();
}

const DeviceProfile& MainScreen::profile() { return current; }
void MainScreen::setProfile(const DeviceProfile& profile) { current = profile; }
CGRect MainScreen::bounds() { return {CGPointZero, current.points}; }
double MainScreen::scale() { return current.scale; }
DeviceIdiom MainScreen::idiom() { return current.idiom; }

}  // namespace platform
