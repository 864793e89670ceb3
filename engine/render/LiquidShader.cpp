#include "engine/render/LiquidShader.h"

namespace sip {

std::unique_ptr<LiquidShader> LiquidShader::Create(SDL_Renderer*) {
    return nullptr;
}

}  // namespace sip
