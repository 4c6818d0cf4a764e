/*
 * Checks a parameter's number handling, text, host notification and lock listeners. Each test
 * builds its own parameters, so no state passes between tests. Values go in normalised or real and
 * are read back through get() and getValue(), which shows the scaling between the two. Listeners
 * registered on the parameter record what they are told, so a missing or extra notification shows
 * up as a wrong count.
 */
#include "params/GestureRecorder.h"
#include "params/VelaParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct CountingLockListener : VelaParam::LockListener
{
    void lockChanged() override { ++calls; }
    int calls = 0;
};
} // namespace

TEST (VelaParam, ConstructorsSetRangeAndDefault)
{
    VelaParam a ("A Name", "lbl", "", 0.25);
    EXPECT_EQ (a.getParameterID(), "A Name");
    EXPECT_EQ (a.getLabel(), "lbl");
    EXPECT_DOUBLE_EQ (a.get(), 0.25);
    EXPECT_EQ (a.minimumF, 0.0f);
    EXPECT_EQ (a.rangeF, 1.0f);
    EXPECT_EQ (a.getNumSteps(), 0);
    EXPECT_TRUE (a.isAutomatable());
    EXPECT_FALSE (a.isMetaParameter());

    VelaParam b ("Name", "", { -1.0, 1.0 }, "F1  Type", 0.0);
    EXPECT_EQ (b.getParameterID(), "F1  Type");
    EXPECT_EQ (b.getName (100), "Name");
    // The real value 0 in -1..1 normalises to (0 + 1) / 2 = 0.5; back the other way, 0.75 * 2 - 1
    // = 0.5.
    EXPECT_FLOAT_EQ (b.getValue(), 0.5f);
    b.setValue (0.75f);
    EXPECT_DOUBLE_EQ (b.get(), 0.5);

    // Default stored unchanged even outside the range.
    VelaParam c ("C", "", { 0.0, 1.0 }, "", 5.0);
    EXPECT_DOUBLE_EQ (c.defaultValue, 5.0);
    EXPECT_FLOAT_EQ (c.getDefaultValue(), 5.0f);
}

TEST (VelaParam, RangeMembersUseSinglePrecision)
{
    // Neither 0.1 nor 0.7 is exact in binary, so float and double arithmetic give different last
    // digits and the checks below can tell them apart.
    VelaParam p ("P", "", { 0.1, 0.7 }, "", 0.1);
    EXPECT_EQ (p.minimumF, 0.1f);
    EXPECT_EQ (p.maximumF, 0.7f);
    EXPECT_EQ (p.rangeF, 0.7f - 0.1f);
    EXPECT_DOUBLE_EQ ((double) p.range, 0.7 - 0.1);

    // After setValue the stored value is float-representable.
    p.setValue (0.3f);
    // Compared exactly: the scaling has to run in float and be widened afterwards. Doing it in
    // double could change the low bits.
    EXPECT_EQ (p.get(), (double) (0.3f * p.rangeF + p.minimumF));
}

TEST (VelaParam, NoClampAnywhere)
{
    VelaParam p ("P", "", "", 0.0);
    p.setValue (1.5f);
    EXPECT_DOUBLE_EQ (p.get(), 1.5);
    EXPECT_FLOAT_EQ (p.getValue(), 1.5f);

    VelaParam q ("Q", "", { -1.0, 1.0 }, "", 0.0);
    // Text without a number reads as 0, which is 0.5 in this range. "3" becomes (3 + 1) / 2 = 2,
    // past the normalised end.
    EXPECT_FLOAT_EQ (q.getValueForText ("abc"), 0.5f);
    EXPECT_FLOAT_EQ (q.getValueForText ("3"), 2.0f);
}

TEST (VelaParam, DefaultText)
{
    VelaParam p ("P", "", "", 0.0);
    EXPECT_EQ (p.getText (0.25f, 0), "0.25");

    VelaParam h ("H", "", { 0.0, 100.0 }, "", 0.0);
    // The second argument is a maximum length: 3 cuts "50.00" to "50.", while 0 and -1 leave the
    // text whole.
    EXPECT_EQ (h.getText (0.5f, 3), "50.");
    EXPECT_EQ (h.getText (0.5f, 0), "50.00");
    EXPECT_EQ (h.getText (0.5f, -1), "50.00");
    h.textDecimals = 1;
    EXPECT_EQ (h.getText (0.5f, 0), "50.0");
}

TEST (VelaParam, FormatParameterNumber)
{
    struct Case { int decimals; double value; const char* text; };
    // The size of the value sets the decimals, whatever its sign: two for 5.1234 and -5.5, one for
    // 50.5, none for 120. A first argument of 1 still gives "0.00" for 0.
    const Case cases[] = {
        { 3, 5.1234, "5.12" }, { 3, 50.5, "50.5" }, { 3, 120.0, "120" }, { 3, -5.5, "-5.50" },
        { 3, -360.0, "-360" }, { 3, 0.0004, "0.00" }, { 3, 0.0, "0.00" }, { 1, 100.0, "100" },
        { 1, 0.0, "0.00" }, { 1, -50.0, "-50.0" }, { 1, -100.0, "-100" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (formatParameterNumber (c.decimals, c.value), juce::String (c.text)) << c.value;
        // Single precision must not show in the text, so the float has to print the same digits.
        EXPECT_EQ (formatParameterNumber (c.decimals, (float) c.value), juce::String (c.text)) << c.value;
    }
}

TEST (VelaParam, RealValueSettersNotifyAndBracketGestures)
{
    VelaParam p ("P", "", { 0.0, 10.0 }, "", 2.0);
    GestureRecorder rec;
    p.addListener (&rec);

    p.setRealValueWithGesture (2.0f); // unchanged: nothing at all
    EXPECT_TRUE (rec.values.empty());
    EXPECT_TRUE (rec.gestures.empty());

    p.setRealValueWithGesture (5.0f);
    EXPECT_DOUBLE_EQ (p.get(), 5.0);
    ASSERT_EQ (rec.values.size(), 1u);
    // Listeners get the normalised value: 5 in 0..10 arrives as 0.5.
    EXPECT_FLOAT_EQ (rec.values[0], 0.5f);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));

    p.setRealValueNotifyingHost (7.5f);
    EXPECT_DOUBLE_EQ (p.get(), 7.5);
    EXPECT_EQ (rec.values.size(), 2u);
    EXPECT_EQ (rec.gestures.size(), 2u); // no gesture

    p.setRealValueNotifyingHost (7.5f);
    EXPECT_EQ (rec.values.size(), 2u);
    // The recorder is declared after the parameter and destroyed before it, so it is taken off the
    // list first.
    p.removeListener (&rec);
}

TEST (VelaParam, LocksTellEveryListenerEveryTime)
{
    VelaParam p ("P", "", "", 0.0);
    CountingLockListener a, b;
    p.addLockListener (&a);
    p.addLockListener (&b);
    p.addLockListener (&a); // set semantics

    p.setLocked (true);
    EXPECT_TRUE (p.isLocked());
    p.setLocked (true); // unchanged flag still tells
    // Two setLocked calls, one call each time. Had the second add of a counted, a would stand at
    // 4.
    EXPECT_EQ (a.calls, 2);
    EXPECT_EQ (b.calls, 2);

    p.removeLockListener (&b);
    p.setLocked (false);
    EXPECT_FALSE (p.isLocked());
    EXPECT_EQ (a.calls, 3);
    EXPECT_EQ (b.calls, 2);
}

TEST (VelaParam, LockListenerMayRemoveItselfWhileTold)
{
    VelaParam p ("P", "", "", 0.0);
    struct SelfRemover : VelaParam::LockListener
    {
        VelaParam* param = nullptr;
        int calls = 0;
        void lockChanged() override { ++calls; param->removeLockListener (this); }
    } r1, r2;
    // Must be set before the first lock change, because lockChanged() follows this pointer.
    r1.param = r2.param = &p;
    p.addLockListener (&r1);
    p.addLockListener (&r2);
    p.setLocked (true);
    p.setLocked (false);
    // Both listeners leave during the first round, yet each is still told once: removing r1 must
    // not make the loop skip r2. The second round reaches neither.
    EXPECT_EQ (r1.calls, 1);
    EXPECT_EQ (r2.calls, 1);
}

TEST (VelaParam, ReadNumberIsBoundedAndLocaleFree)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Parsing stops at the first character that doesn't fit: "1e" has no exponent digits and gives
    // 1, "5,5" ends at the comma. Exponents too large for a double end at infinity or zero instead
    // of wrapping round.
    const std::pair<const char*, double> cases[] = {
        { "", 0.0 },         { "abc", 0.0 },        { "  12.5dB", 12.5 },  { "+3", 3.0 },
        { "-0.5", -0.5 },    { "1e3", 1000.0 },     { "1e", 1.0 },         { "5,5", 5.0 },
        { ".25", 0.25 },     { "-", 0.0 },          { "inf", inf },        { "-Infinity", -inf },
        { "1e9999999999", inf }, { "-1e400", -inf }, { "1e-9999999999", 0.0 }, { "-1e-400", -0.0 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (VelaParam::readNumber (juce::String (text)), expected) << text;

    // NaN equals nothing, itself included, so these two can't go in the table above.
    EXPECT_TRUE (std::isnan (VelaParam::readNumber (juce::String ("nan"))));
    EXPECT_TRUE (std::isnan (VelaParam::readNumber (juce::String ("-NaN dB"))));
    // Only the first 64 characters are read: a long run of digits stays a finite number.
    EXPECT_TRUE (std::isfinite (VelaParam::readNumber (juce::String::repeatedString ("9", 100000))));
    EXPECT_EQ (VelaParam::readNumber (juce::String::repeatedString (" ", 10) + "7"), 7.0);
}
