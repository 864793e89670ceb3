/*
 * Turns the juice mode's JSON files into one JuiceArt value, with shapes and pictures keyed by
 * catalogue id. Pictures are checked against the manifest and sizes by the readers, so a bad entry
 * stops the reading here instead of surfacing while the mode is built. Blending times come from
 * the catalogue folder, the other files from the art folder.
 */
#include "content/scenes/JuiceArt.h"

#include "content/kit/ArtManifest.h"
#include "content/kit/ContentJson.h"
#include "content/kit/PerItem.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"

namespace content {

JuiceArt JuiceArt::Read(const std::string& artDir, const std::string& catalogueDir, const ArtManifest& art,
                        const game::Catalogue& catalogue) {
    JuiceArt out;
    out.counter = "boba/counter.svg";
    art.Require(out.counter);

    const ContentJson glasses = ContentJson::Read(artDir + "/juice/glasses/glasses.json")["glasses"];
    const auto& glassList = catalogue.List(game::CatalogueLists::juiceGlasses);
    // Starts at 1 because the first glass needs no art; BuildGlasses finds no entry for its id and
    // adds an empty slot, which keeps its list in step with the catalogue. Entries go by id, not
    // position: id 7 reads the key "7".
    for (size_t i = 1; i < glassList.size(); ++i) {
        const ContentJson g = glasses[std::to_string(glassList[i]->itemId)];
        Glass glass;
        const ContentJson inner = g["inner"];
        glass.inner = inner.Points();
        // Four points are the least that give a left wall, a flat floor and a right wall.
        if (glass.inner.size() < 4) inner.Fail("a glass's inner wall needs 4 points or more");
        glass.height = g["height"].Positive();
        glass.opening = g["opening"].Positive();
        glass.front = art.Picture(g["front"]);
        glass.back = art.Picture(g["back"]);
        out.glasses[glassList[i]->itemId] = std::move(glass);
    }

    auto piece = [&](const ContentJson& p) {
        return Piece{art.Picture(p["picture"]), ColliderShape::Read(p["collider"])};
    };
    out.fruits = PerItem<Piece>(ContentJson::Read(artDir + "/juice/fruits/fruits.json")["fruits"], catalogue,
                                game::CatalogueLists::juiceFruits, piece);
    out.toppings =
        PerItem<Topping>(ContentJson::Read(artDir + "/juice/toppings/toppings.json")["toppings"], catalogue,
                         game::CatalogueLists::juiceToppings, [&](const ContentJson& t) {
                             return Topping{art.Picture(t["picture"]), ColliderShape::Read(t["collider"]),
                                            ColliderShape::ReadDensity(t["density"])};
                         });
    out.decors = PerItem<std::string>(ContentJson::Read(artDir + "/juice/decors/decors.json")["decors"],
                                      catalogue, game::CatalogueLists::juiceDecors,
                                      [&](const ContentJson& d) { return art.Picture(d["picture"]); });

    const ContentJson items = ContentJson::Read(catalogueDir + "/juice_fruits.json")["items"];
    // A repeated id keeps the last duration read. A fruit absent from this file gets no entry, and
    // BuildTemplates then leaves its Fruit duration as it was.
    for (const ContentJson& item : items.Items())
        out.fruitDurations[static_cast<int32_t>(item["id"].Number())] = item["duration"].Positive();

    const ContentJson b = ContentJson::Read(artDir + "/juice/blender/blender.json")["blender"];
    Blender& blender = out.blender;
    blender.jarInnerHalfWidth = b["jarInnerHalfWidth"].Positive();
    blender.jarFloor = b["jarFloor"].Number();
    blender.jarTop = b["jarTop"].Number();
    // Floor and top are offsets from the blender's origin and may be negative, so only their order
    // is checked. Equal values fail too, since top minus floor becomes the height of the jar's
    // trigger box.
    if (blender.jarTop <= blender.jarFloor) b["jarTop"].Fail("the jar's top must be above its floor");
    blender.wall = b["wall"].Positive();
    blender.spout = b["spout"].Vec2();
    blender.blade = b["blade"].Vec2();
    blender.chopper = b["chopper"].Vec2();
    blender.jarBack = "juice/blender/blender_jar_back.svg";
    blender.jar = "juice/blender/blender_jar.svg";
    blender.base = "juice/blender/blender_base.svg";
    blender.bladePicture = "juice/blender/blender_blade.svg";
    blender.chopperPicture = "juice/blender/blender_chopper.svg";
    // These paths are fixed above and did not pass through Picture, so they are checked here.
    for (const std::string* p :
         {&blender.jarBack, &blender.jar, &blender.base, &blender.bladePicture, &blender.chopperPicture})
        art.Require(*p);
    return out;
}

}  // namespace content
