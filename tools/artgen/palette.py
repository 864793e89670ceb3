"""The game's warm pastel palette, shared by every picture."""

INK = "#6b4a3a"          # outlines of opaque things (soft cocoa, never black)
INK_DARK = "#4a3228"
CREAM = "#fff6ea"
CREAM_2 = "#fbe8d2"
PEACH = "#ffc9a8"
CORAL = "#ff8f7a"
PINK = "#f7a8b8"
ROSE = "#f27a93"
MINT = "#a8e6cf"
TEAL = "#6cc5b0"
BUTTER = "#ffe29a"
HONEY = "#f6c453"
LAVENDER = "#c9b6e4"
SKY = "#a7d8f0"
WOOD = "#d9a877"
WOOD_DARK = "#b9825a"
KRAFT = "#dcae7e"

GLASS_LINE = "#7fa7b9"   # outline of clear plastic and glass
GLASS_LINE_SOFT = "#b4d3df"
GLASS_TINT = "#d6ecf4"
SHADOW = "#5b3a29"

ICE = "#e6f6fd"
ICE_EDGE = "#8cc4dc"
