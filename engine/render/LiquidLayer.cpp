/*
 * Keeps one world drawer registered with the renderer and, when a camera calls it, draws the
 * liquid's drops through the surface. The drop view is fetched once per draw serial and shared by
 * the cameras of that frame.
 */
#include "engine/render/LiquidLayer.h"

#include "engine/core/Engine.h"
#include "engine/liquidscene/LiquidCoupling.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace sip {

LiquidLayer::LiquidLayer(RenderSystem& render) : render_(render) {
    Register();
}

LiquidLayer::~LiquidLayer() {
    // Disconnecting comes first, so the drawer, which holds this, cannot be called during the
    // teardown.
    drawer_.Disconnect();
    surface_.Reset();
}

LiquidView LiquidLayer::LiveDrops() {
    PhysicsWorld* world = Engine::Current() ? PhysicsWorld::Current() : nullptr;
    LiquidCoupling* liquid = LiquidCoupling::Find(world);
    return liquid ? liquid->view() : LiquidView();
}

void LiquidLayer::Register() {
    drawer_ =
        render_.AddWorldDrawer(sortingLayer_, sortingOrder_, layer_,
                               [this](Painter& painter, const Camera& camera) { Draw(painter, camera); });
}

void LiquidLayer::SetSorting(int sortingLayer, int sortingOrder, int layer) {
    sortingLayer_ = sortingLayer;
    sortingOrder_ = sortingOrder;
    layer_ = layer;
    Register();  // taking the new connection ends the old one
}

void LiquidLayer::Draw(Painter& painter, const Camera& camera) {
    // Every camera of one drawn frame shows the same drops.
    if (dropsOfDraw_ != render_.drawSerial()) {
        // An empty source gives an empty view, which also replaces the drops of the frame before.
        drops_ = source_ ? source_() : LiquidView();
        dropsOfDraw_ = render_.drawSerial();
    }
    surface_.Draw(drops_, camera.worldToScreenMatrix(), camera.pixelsPerUnit(), painter);
}

}  // namespace sip
