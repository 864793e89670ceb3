/*
 * Gathers the art of the boba scene from its JSON files into one structure. The catalogue decides
 * which cups, straws and toppings are needed, and the manifest confirms each picture they name. A
 * missing entry, an unlisted picture or a bad shape throws, so a structure that is returned is
 * complete.
 */
#include "content/scenes/BobaArt.h"

#include "content/kit/ArtManifest.h"
#include "content/kit/ContentJson.h"
#include "content/kit/PerItem.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"

namespace content {
namespace {

// Reads one tube and its taps. The names in tapNames are both the number of taps required and
// their order.
BobaArt::Tube ReadTube(const ContentJson& assemblies, const char* name, std::vector<std::string> tapNames,
                       const ArtManifest& art) {
    const ContentJson tube = assemblies[name];
    BobaArt::Tube out;
    out.picture = art.Picture(tube["picture"]);
    const ContentJson taps = tube["taps"];
    const std::vector<ContentJson> list = taps.Items();
    // Checked before the loop, which uses one index for both lists.
    if (list.size() != tapNames.size())
        taps.Fail("needs " + std::to_string(tapNames.size()) + " taps, not " + std::to_string(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        const ContentJson& t = list[i];
        BobaArt::Tap tap;
        // Scripts and the dispenser controller know the taps by these names.
        tap.name = t["name"].Text();
        // The comparison is by position, so the right names in the wrong order fail too.
        if (tap.name != tapNames[i]) t["name"].Fail("'" + tap.name + "' is not '" + tapNames[i] + "'");
        tap.picture = art.Picture(t["picture"]);
        tap.tint = art.Picture(t["tint"]);
        tap.position = t["position"].Vec2();
        tap.nozzle = t["nozzle"].Vec2();
        tap.touch = ColliderShape::Read(t["collider"]);
        out.taps.push_back(std::move(tap));
    }
    return out;
}

}  // namespace

BobaArt BobaArt::Read(const std::string& artDir, const ArtManifest& art, const game::Catalogue& catalogue) {
    BobaArt out;
    out.background = "backgrounds/background_1.svg";
    out.counter = "boba/counter.svg";
    // These names come from code and not from a content file, so they are checked against the
    // manifest here.
    for (const std::string* picture : {&out.background, &out.counter}) art.Require(*picture);

    // The member shares ownership of the parsed document, so the value for the whole file can be
    // dropped at the end of this line.
    const ContentJson cups = ContentJson::Read(artDir + "/boba/cups/cups.json")["cups"];
    // PerItem goes through the catalogue's ids: a cup without an entry fails, while an entry whose
    // id the catalogue lacks is never looked at.
    out.cups = PerItem<Cup>(cups, catalogue, game::CatalogueLists::bobaCups, [&](const ContentJson& c) {
        Cup cup;
        const ContentJson inner = c["inner"];
        cup.inner = inner.Points();
        // Four points make three segments, the fewest that give two sides and a flat floor.
        if (cup.inner.size() < 4) inner.Fail("a cup's inner wall needs 4 points or more");
        cup.front = art.Picture(c["front"]);
        cup.back = art.Picture(c["back"]);
        return cup;
    });

    const ContentJson straws = ContentJson::Read(artDir + "/boba/straws/straws.json")["straws"];
    out.straws =
        PerItem<Straw>(straws, catalogue, game::CatalogueLists::bobaStraws, [&](const ContentJson& s) {
            Straw straw;
            straw.picture = art.Picture(s["picture"]);
            const ContentJson colliders = s["colliders"];
            // A straw may be built from several shapes, kept in the order of the file.
            for (const ContentJson& c : colliders.Items()) straw.colliders.push_back(ColliderShape::Read(c));
            // An empty list is a valid list to Items, so it has to be refused here.
            if (straw.colliders.empty()) colliders.Fail("a straw needs a collider");
            return straw;
        });

    const ContentJson toppings = ContentJson::Read(artDir + "/boba/toppings/toppings.json")["toppings"];
    out.toppings =
        PerItem<Topping>(toppings, catalogue, game::CatalogueLists::bobaToppings, [&](const ContentJson& t) {
            Topping topping;
            topping.picture = art.Picture(t["picture"]);
            topping.ice = t["ice"].Flag();
            // A density outside 0.1 to 10 fails, naming this topping's field.
            topping.density = ColliderShape::ReadDensity(t["density"]);
            topping.collider = ColliderShape::Read(t["collider"]);
            return topping;
        });

    const ContentJson assemblies =
        ContentJson::Read(artDir + "/boba/dispenser/dispensers.json")["assemblies"];
    // The first tube must have exactly one tap and the second exactly two, listed in this order in
    // the file.
    out.tubeOne = ReadTube(assemblies, "TubeOne", {"TubeOneTapOne"}, art);
    out.tubeTwo = ReadTube(assemblies, "TubeTwo", {"TubeTwoTapOne", "TubeTwoTapTwo"}, art);
    return out;
}

}  // namespace content
