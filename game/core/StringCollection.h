/*
 * Holds fixed text constants and nothing else, so the code that sends a name and the code that
 * looks it up can share one spelling. What counts at run time is the text on the right, not the
 * constant's own name, and the two do not match in several places.
 */
#pragma once

namespace game {

// The shared vocabulary: bus topics, preference keys and analytics button events.
struct StringCollection {
    // Observer keys its topics in a map by this text, compared exactly: two topics given the same
    // value would share one subscriber list.
    static constexpr const char* EVENT_STAR_BUTTON_CLICK = "OnStarButtonClick";
    static constexpr const char* EVENT_ITEM_BUTTON_CLICK = "OnItemButtonClick";
    static constexpr const char* EVENT_SHOW_BUTTON_NEXT = "OnButtonNextShown";
    static constexpr const char* EVENT_HIDE_ENJOY = "OnEnjoyHidden";
    // The juice glass holds all it takes and refuses the fruit at hand (a topic of this game's own).
    static constexpr const char* EVENT_GLASS_FULL = "OnGlassFull";

    // Values saved under a key are found again by the same text only, so changing one of these
    // cuts the game off from what earlier runs stored.
    static constexpr const char* DATA_IS_RATED = "DataIsRated";
    static constexpr const char* DATA_IS_INITIALIZED = "DataIsInitialized";
    static constexpr const char* DATA_IS_FIRST_SESSION = "DataIsFirstSession";
    // The stored key ends in "Install", unlike the constant's name; look for the value when
    // inspecting saved data.
    static constexpr const char* DATA_IS_FIRST_INSTALLED = "DataIsFirstInstall";
    static constexpr const char* DATA_SETTINGS_SOUND = "DataSettingsSound";
    static constexpr const char* DATA_SETTINGS_MUSIC = "DataSettingsMusic";
    static constexpr const char* DATA_SETTINGS_VIBRATE = "DataSettingsVibrate";
    static constexpr const char* DATA_LOCKED_TOPPINGS = "DataLockedToppings";
    static constexpr const char* DATA_LOCKED_GLASSES = "DataLockedGlasses";
    static constexpr const char* DATA_LOCKED_STRAWS = "DataLockedStraws";
    static constexpr const char* DATA_LOCKED_FRUITS = "DataLockedFruits";
    static constexpr const char* DATA_LOCKED_DECORS = "DataLockedDecors";

    static constexpr const char* OPEN_APP = "open_app";
    static constexpr const char* GAMEPLAY_BTN_TOPPING_TAP = "Gameplay_btn_topping_tap";
    static constexpr const char* GAMEPLAY_BTN_GLASSES_TAP = "Gameplay_btn_glasses_tap";
    static constexpr const char* GAMEPLAY_BTN_STRAW_TAP = "Gameplay_btn_straw_tap";
    static constexpr const char* GAMEPLAY_BTN_CAMERA_TAP = "Gameplay_btn_camera_tap";
    static constexpr const char* GAMEPLAY_BTN_FAUCET_TAP = "Gameplay_btn_faucet_tap";
    static constexpr const char* GAMEPLAY_BTN_BACK_TAP = "Gameplay_btn_back_tap";
    // From here to the boba button the event text starts with "Home_", although the constants keep
    // the GAMEPLAY prefix.
    static constexpr const char* GAMEPLAY_BTN_LANGUAGE_TAP = "Home_btn_language_tap";
    static constexpr const char* GAMEPLAY_BTN_SOUND_TAP = "Home_btn_sound_tap";
    static constexpr const char* GAMEPLAY_BTN_VIBRATE_TAP = "Home_btn_vibrate_tap";
    static constexpr const char* GAMEPLAY_BTN_PLAY_TAP = "Home_btn_play_tap";
    static constexpr const char* GAMEPLAY_BTN_BUFFET_TAP = "Home_btn_buffet_tap";
    static constexpr const char* GAMEPLAY_BTN_FRUITJUICE_TAP = "Home_btn_fruitjuice_tap";
    static constexpr const char* GAMEPLAY_BTN_BOBA_TAP = "Home_btn_boba_tap";
    static constexpr const char* GAMEPLAY_BTN_NEXT_TAP = "Gameplay_btn_next_tap";
    static constexpr const char* GAMEPLAY_BTN_FRUIT_TAP = "Gameplay_btn_fruit_tap";
    // The capital D is part of the event name, unlike the lower-case words in the other tap
    // events.
    static constexpr const char* GAMEPLAY_BTN_DECOR_TAP = "Gameplay_btn_Decor_tap";
};

}  // namespace game
