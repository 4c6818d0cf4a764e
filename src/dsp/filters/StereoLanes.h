#pragma once

#include "core/SimdIntrinsics.h"

#include <array>
#include <cstddef>

/** Two channels of one filter class in the two SSE2 double lanes (left low, right high).

    A kernel written once as a template over its value type runs either one channel in plain doubles
    (OneChannel) or both in lanes (TwoChannels). Every lane operation is the IEEE operation the scalar
    code does (add, subtract, multiply, divide, and min/max with the same operand order as the
    `x < limit ? x : limit` clamps), so both forms give bit-identical results. */
namespace lanes
{
struct Pair
{
    __m128d v;
};

inline Pair operator+ (Pair a, Pair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
inline Pair operator- (Pair a, Pair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
inline Pair operator* (Pair a, Pair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
inline Pair operator/ (Pair a, Pair b) noexcept { return { _mm_div_pd (a.v, b.v) }; }
inline Pair operator+ (Pair a, double b) noexcept { return { _mm_add_pd (a.v, _mm_set1_pd (b)) }; }
inline Pair operator+ (double a, Pair b) noexcept { return { _mm_add_pd (_mm_set1_pd (a), b.v) }; }
inline Pair operator- (Pair a, double b) noexcept { return { _mm_sub_pd (a.v, _mm_set1_pd (b)) }; }
inline Pair operator- (double a, Pair b) noexcept { return { _mm_sub_pd (_mm_set1_pd (a), b.v) }; }
inline Pair operator* (Pair a, double b) noexcept { return { _mm_mul_pd (a.v, _mm_set1_pd (b)) }; }
inline Pair operator* (double a, Pair b) noexcept { return { _mm_mul_pd (_mm_set1_pd (a), b.v) }; }
inline Pair operator- (Pair a) noexcept { return { _mm_xor_pd (a.v, _mm_set1_pd (-0.0)) }; }

/** a < b ? a : b, per lane (a NaN in either gives b). */
inline double minOf (double a, double b) noexcept { return a < b ? a : b; }
inline Pair minOf (Pair a, Pair b) noexcept { return { _mm_min_pd (a.v, b.v) }; }
inline Pair minOf (Pair a, double b) noexcept { return { _mm_min_pd (a.v, _mm_set1_pd (b)) }; }

/** a > b ? a : b, per lane (a NaN in either gives b). */
inline double maxOf (double a, double b) noexcept { return a > b ? a : b; }
inline Pair maxOf (Pair a, Pair b) noexcept { return { _mm_max_pd (a.v, b.v) }; }
inline Pair maxOf (Pair a, double b) noexcept { return { _mm_max_pd (a.v, _mm_set1_pd (b)) }; }

/** A per-lane condition (all bits set where true). */
struct Mask
{
    __m128d m;
};

/** condition ? a : b; the lanes have both computed and pick per lane. */
inline double choose (bool condition, double a, double b) noexcept { return condition ? a : b; }
inline Pair choose (Mask condition, Pair a, Pair b) noexcept
{
    return { _mm_or_pd (_mm_and_pd (condition.m, a.v), _mm_andnot_pd (condition.m, b.v)) };
}

/** x >= 0 ? positive (x) : negative (x); the lanes compute both curves and pick per lane. */
template <typename Positive, typename Negative>
inline double ifNonNegative (double x, Positive&& positive, Negative&& negative) noexcept
{
    return x >= 0.0 ? positive (x) : negative (x);
}

template <typename Positive, typename Negative>
inline Pair ifNonNegative (Pair x, Positive&& positive, Negative&& negative) noexcept
{
    return choose (Mask { _mm_cmpge_pd (x.v, _mm_setzero_pd()) }, positive (x), negative (x));
}

/** a >= b, as a bool or per lane. */
inline bool atLeast (double a, double b) noexcept { return a >= b; }
inline Mask atLeast (Pair a, Pair b) noexcept { return { _mm_cmpge_pd (a.v, b.v) }; }

/** x < 0 ? -x : x, also per lane. */
inline double absOf (double x) noexcept { return x < 0.0 ? -x : x; }
inline Pair absOf (Pair x) noexcept { return choose (Mask { _mm_cmplt_pd (x.v, _mm_setzero_pd()) }, -x, x); }

inline Pair make (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
inline double left (Pair p) noexcept { return _mm_cvtsd_f64 (p.v); }
inline double right (Pair p) noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (p.v, p.v)); }
/** The left lane of a, the right lane of b. */
inline Pair leftOfRightOf (Pair a, Pair b) noexcept { return { _mm_move_sd (b.v, a.v) }; }

/** One instance of a filter class: members read and written as plain doubles. */
template <typename Filter>
struct OneChannel
{
    using Value = double;
    Filter& f;

    double get (double Filter::*member) const noexcept { return f.*member; }
    void set (double Filter::*member, double v) const noexcept { f.*member = v; }
    template <int N>
    double get (double (Filter::*array)[N], int i) const noexcept
    {
        return (f.*array)[i];
    }
    template <int N>
    void set (double (Filter::*array)[N], int i, double v) const noexcept
    {
        (f.*array)[i] = v;
    }
    double input() const noexcept { return *f.input; }
    void output (double v) const noexcept { *f.output = v; }

    /** fn (instance) -> double, or the double& it returns written. */
    template <typename Fn>
    double read (Fn&& fn) const noexcept
    {
        return fn (f);
    }
    template <typename Fn>
    void write (Fn&& fn, double v) const noexcept
    {
        fn (f) = v;
    }
    /** The instance whose integer state (counts, positions) the kernel follows. */
    Filter& lead() const noexcept { return f; }
    template <typename Fn>
    void each (Fn&& fn) const noexcept
    {
        fn (f);
    }

    bool whereEqual (int Filter::*member, int value) const noexcept { return f.*member == value; }

    /** Element i of an array member, as one channel of its own type. */
    template <typename Element, std::size_t N>
    OneChannel<Element> element (std::array<Element, N> Filter::*array, int i) const noexcept
    {
        return { (f.*array)[(std::size_t) i] };
    }
    template <typename Element, int N>
    OneChannel<Element> element (Element (Filter::*array)[N], int i) const noexcept
    {
        return { (f.*array)[i] };
    }

    /** fn (index) with the instance's value of an integer member (a mode chosen per channel). */
    template <typename Fn>
    double byIndex (int Filter::*member, Fn&& fn) const noexcept
    {
        return fn (f.*member);
    }
};

/** The left and right instance of a filter class in the two lanes. */
template <typename Filter>
struct TwoChannels
{
    using Value = Pair;
    Filter& l;
    Filter& r;

    Pair get (double Filter::*member) const noexcept { return make (l.*member, r.*member); }
    void set (double Filter::*member, Pair v) const noexcept
    {
        _mm_storel_pd (&(l.*member), v.v);
        _mm_storeh_pd (&(r.*member), v.v);
    }
    template <int N>
    Pair get (double (Filter::*array)[N], int i) const noexcept
    {
        return make ((l.*array)[i], (r.*array)[i]);
    }
    template <int N>
    void set (double (Filter::*array)[N], int i, Pair v) const noexcept
    {
        _mm_storel_pd (&(l.*array)[i], v.v);
        _mm_storeh_pd (&(r.*array)[i], v.v);
    }
    Pair input() const noexcept { return make (*l.input, *r.input); }
    void output (Pair v) const noexcept
    {
        _mm_storel_pd (l.output, v.v);
        _mm_storeh_pd (r.output, v.v);
    }

    template <typename Fn>
    Pair read (Fn&& fn) const noexcept
    {
        return make (fn (l), fn (r));
    }
    template <typename Fn>
    void write (Fn&& fn, Pair v) const noexcept
    {
        _mm_storel_pd (&fn (l), v.v);
        _mm_storeh_pd (&fn (r), v.v);
    }
    /** The left instance: the caller has checked that both share the integer state the kernel follows. */
    Filter& lead() const noexcept { return l; }
    template <typename Fn>
    void each (Fn&& fn) const noexcept
    {
        fn (l);
        fn (r);
    }

    Mask whereEqual (int Filter::*member, int value) const noexcept
    {
        return { _mm_castsi128_pd (_mm_set_epi64x (r.*member == value ? -1 : 0, l.*member == value ? -1 : 0)) };
    }

    template <typename Element, std::size_t N>
    TwoChannels<Element> element (std::array<Element, N> Filter::*array, int i) const noexcept
    {
        return { (l.*array)[(std::size_t) i], (r.*array)[(std::size_t) i] };
    }
    template <typename Element, int N>
    TwoChannels<Element> element (Element (Filter::*array)[N], int i) const noexcept
    {
        return { (l.*array)[i], (r.*array)[i] };
    }

    /** fn (index) once when both channels use the same index, else once per channel, lanes recombined. */
    template <typename Fn>
    Pair byIndex (int Filter::*member, Fn&& fn) const noexcept
    {
        const int a = l.*member, b = r.*member;
        if (a == b)
            return fn (a);
        return leftOfRightOf (fn (a), fn (b));
    }
};
} // namespace lanes
