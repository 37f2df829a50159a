/*
 * Holds two fixed lists of layer titles, each built on the first call and returned by reference to
 * one shared copy. An entry's position is its number, so inserting or reordering titles would
 * rename the layers of existing objects.
 */
#include "symbology/MapLayers.h"

namespace travik {

const std::vector<std::string>& ObjectLayerNames() {
    static const std::vector<std::string> names = {
        "Математическая основа и геодезические пункты",
        "Населенные пункты",
        "Пром. сельхоз. и соцкульт. объекты",
        "Дорожная сеть и дорожные сооружения",
        "Гидрография и гидротехнические сооружения",
        "Рельеф суши",
        "Растительный покров и грунты ",
        "Границы и ограждения",
    };
    return names;
}

const std::vector<std::string>& NameLayerNames() {
    // The seventh title ends in a space in both lists, which matters when comparing text.
    static const std::vector<std::string> names = {
        "Геодезические пункты",
        "Населенные пункты",
        "Пром. сельхоз. и соцкульт. объекты",
        "Дорожная сеть и дорожные сооружения",
        "Гидрография и гидротехнические сооружения",
        "Рельеф суши",
        "Растительный покров и грунты ",
        "Границы и ограждения",
    };
    return names;
}

}  // namespace travik
