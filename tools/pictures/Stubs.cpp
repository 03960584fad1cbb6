#include "Painters.h"

namespace pictures {

void PaintMountains(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintDesert(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintIsland(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintAurora(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintBalloons(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintCity(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintHarbour(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintLanterns(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintMosaic(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
// Has the same signature as the painter in StainedGlass.cpp. A program may hold only one
// definition, so link one or the other.
void PaintStainedGlass(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintQuilt(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintFlowers(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintForest(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
// This and PaintNebula are also defined in Space.cpp, so the same choice applies: remove a
// forwarder here when its full painter joins the build.
void PaintPlanets(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintNebula(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintFractal(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintGeometric(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintKaleidoscope(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintMarbling(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }
void PaintUnderwater(Canvas& canvas, Rng& rng, int variant) { PaintLandscape(canvas, rng, variant); }

}  // namespace pictures
