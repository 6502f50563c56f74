#pragma once
// The game's settings singleton: device kind, long phone screen, text language,
// board size and colour count of new games, the fixed-colour switch, whether ads
// show, and the mode chosen on the title scene. Created at launch after the director
// has its view and design size. Only the fixed-colour switch is stored ("FixedColor"
// in the user defaults); the remove-ads purchase is read from its own stored record.
// Main thread only.

// STD
#include <cstdint>
#include <string>

// Glintor
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"
#include "platform/DeviceProfile.h"

class GameControl : public VXObject {
    VX_CLASS(GameControl)

public:
    /// What init reads from the device, the director and the bundle.
    struct Environment {
        platform::DeviceIdiom idiom;
        CGSize designSize;         ///< the director's winSize, in points
        std::string localization;  ///< first preferred localization, e.g. "zh-Hant"
    };

    /// User-defaults key of the fixed-colour switch.
    static constexpr const char* kFixedColorKey = "FixedColor";
    /// User-defaults key under which the remove-ads purchase records itself (boolean).
    static constexpr const char* kAdsRemovedKey = "AdsRemoved";

    /// The singleton, made with init on first use.
    static GameControl* sharedGameControl();
    /// Drops the singleton; the next sharedGameControl makes a new one (tests; a new launch).
    static void purgeSharedGameControl();
    /// The running device, the shared director's design size and the preferred localization.
    static Environment currentEnvironment();

    bool init();
    bool initWithEnvironment(const Environment& environment);

    int32_t device() const { return _device; }
    bool isAdBannerOn() const { return _isAdBannerOn; }
    void setIsAdBannerOn(bool on) { _isAdBannerOn = on; }
    bool isGameover() const { return _isGameover; }
    void setIsGameover(bool over) { _isGameover = over; }
    int32_t numberOfColor() const { return _numberOfColor; }
    int32_t boardSize() const { return _boardSize; }
    bool isFixedColor() const { return _isFixedColor; }
    /// Stores the switch and writes it at once under "FixedColor".
    void setIsFixedColor(bool fixed);
    bool isLongScreen() const { return _isLongScreen; }
    int32_t language() const { return _language; }
    int32_t mode() const { return _mode; }
    void setMode(int32_t mode) { _mode = mode; }

    /// Writes an integer under a user-defaults key.
    void saveNumber(const std::string& key, int64_t data);
    /// The integer under a user-defaults key; 0 when absent.
    int64_t loadNumber(const std::string& key) const;

protected:
    GameControl() = default;

private:
    int32_t _device = 0;
    bool _isAdBannerOn = false;
    bool _isGameover = false;
    int32_t _numberOfColor = 0;
    int32_t _boardSize = 0;
    bool _isFixedColor = false;
    bool _isLongScreen = false;
    int32_t _language = 0;
    int32_t _mode = 0;
};
