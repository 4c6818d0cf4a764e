#!/usr/bin/env bash
# Runs the tests that use more than one thread under ThreadSanitizer: each executable with the
# filter that picks its threaded tests. Suppressions (each with its reason) are in tests/tsan.supp.
set -uo pipefail
build="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"

runs=(
    "tests_core|TypedBroadcaster.*:MidiCCManager.*:GlobalTimer.*:SafeAsyncFunction.*:ThreadSafeUpdatableValue.*"
    "tests_catalogue|PublishedFilterType.*"
    "tests_dsp_slots|FilterDSPContainer.*:FilterSlotWiring.*:WakeSignal.*:SlotTypePublishing.*"
    "tests_plugin|ProcessorConstruction.*:ProcessorPreferences.*:FilterTypesThroughProcessor.*:VoiceStress.*:AudioCallbacks.*:PresetApplyOrder.*:ProcessorState.RestoresOffTheMessageThreadWhileTheEditorReads"
    "tests_params|ProcessorUndo.*:MidiLearnThroughProcessor.*:UndoFixture.*:VelaParamFormats.DefinitionSwapIsSafeAgainstConcurrentReaders"
    "tests_presets|ListFixture.*:ImportFixture.*:PresetManager*.*:PreferencesFixture.*:SharedDefaultPreferences.*:WriteErrorsFixture.*:WriteJob.*"
    "tests_ui|MetaKnobDialWhileRendering.*:FilterVisualPainter.*:MorrowgladeVisuals.*:FiltersUI.*:StatusBarWriteError.*:LearnButtonTest.EveryTableWriterShowsWithinThePollOfAnIdleWindow:LiveReadersWhileRendering.*"
)

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 history_size=4 suppressions=$root/tests/tsan.supp"
status=0
for run in "${runs[@]}"; do
    exe="${run%%|*}"
    filter="${run#*|}"
    echo "== $exe ($filter)"
    command=("$build/tests/$exe" "--gtest_filter=$filter")
    [ "$exe" = tests_ui ] && command=(xvfb-run -a "${command[@]}")
    # High address-space randomisation breaks ThreadSanitizer's memory layout; run without it.
    # The harness's watchdog ends a test that hangs and names it; timeout(1) limits the executable.
    timeout --kill-after=30 2400 setarch "$(uname -m)" -R "${command[@]}" || status=1
done
exit $status
