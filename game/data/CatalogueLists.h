#pragma once

namespace game {

// The catalogue's lists by the names their files under content/catalogue give them.
struct CatalogueLists {
    static constexpr const char* bobaCups = "bobaCups";
    static constexpr const char* bobaStraws = "bobaStraws";
    static constexpr const char* bobaToppings = "bobaToppings";  // toppings and ice
    static constexpr const char* bobaRecipes = "bobaRecipes";
    static constexpr const char* juiceGlasses = "juiceGlasses";
    static constexpr const char* juiceStraws = "juiceStraws";
    static constexpr const char* juiceToppings = "juiceToppings";
    static constexpr const char* juiceFruits = "juiceFruits";
    static constexpr const char* juiceDecors = "juiceDecors";

    static constexpr const char* all[] = {bobaCups,    bobaStraws,    bobaToppings, bobaRecipes, juiceGlasses,
                                          juiceStraws, juiceToppings, juiceFruits,  juiceDecors};
};

}  // namespace game
