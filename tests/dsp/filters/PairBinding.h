#pragma once

#include <type_traits>

/** Binding a filter to the values a slot channel holds, the way the slot's builder does. Used by the filter
    tests (FilterRig::Channel) and the benchmarks (their own value records); needs nothing but the names. */
namespace pairbinding
{
/** Runs assign (f, values) when it compiles, i.e. when the filter class declares the pointer and the
    value record holds the field. */
template <class Filter, class Values, class Assign>
void ifDeclared (Filter& f, Values& values, Assign&& assign)
{
    if constexpr (std::is_invocable_v<Assign&, Filter&, Values&>)
        assign (f, values);
}

/** Points every slot pointer the class declares under the usual names (input, output, cutoff or
    cutoffNormalised, cutoffPosition, cutoffKnob, resonance, sliderA..D) at the same-named field of the
    values (cutoff reads cutoffNormalised). Pointers under other names (partners, children, vowel and
    phaser controls) the caller binds itself. */
template <class Filter, class Values>
void bindChannel (Filter& f, Values& c)
{
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.input = &v.input)) { g.input = &v.input; });
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.output = &v.output)) { g.output = &v.output; });
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.cutoff = &v.cutoffNormalised)) { g.cutoff = &v.cutoffNormalised; });
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.cutoffNormalised = &v.cutoffNormalised)) { g.cutoffNormalised = &v.cutoffNormalised; });
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.cutoffPosition = &v.cutoffPosition)) { g.cutoffPosition = &v.cutoffPosition; });
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.cutoffKnob = &v.cutoffKnob)) { g.cutoffKnob = &v.cutoffKnob; });
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.resonance = &v.resonance)) { g.resonance = &v.resonance; });
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.sliderA = &v.sliderA)) { g.sliderA = &v.sliderA; });
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.sliderB = &v.sliderB)) { g.sliderB = &v.sliderB; });
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.sliderC = &v.sliderC)) { g.sliderC = &v.sliderC; });
    ifDeclared (f, c, [] (auto& g, auto& v) -> decltype (void (g.sliderD = &v.sliderD)) { g.sliderD = &v.sliderD; });
}
} // namespace pairbinding
