#include "ZFChebyshevRes.h"

// Prototype row for a 1 % pass-band dip (ripple-table row 10), sections in processing order,
// and the per-section share of the overall gain, gain^(2/N).
ZFChebyshev6res::ZFChebyshev6res()
    : ZFChebyshevResonant<6> ({ 1.140541677, 0.7075289749, 0.274516273 },
                              { 0.2358118344, 0.6442499125, 0.8800617469 },
                              0.6030494042)
{
    reset();
}

ZFChebyshev12res::ZFChebyshev12res()
    : ZFChebyshevResonant<12> ({ 1.03240103, 0.902991507, 0.6788476389, 0.4200285938, 0.1958847258, 0.06647520323 },
                               { 0.05804417224, 0.1701769023, 0.2707123577, 0.3527992133, 0.4108433855, 0.44088926 },
                               0.3882812782)
{
    reset();
}
