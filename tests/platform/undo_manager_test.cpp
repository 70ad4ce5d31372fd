/*
 * Checks UndoManager, in which an action run by undo is expected to register its own inverse, and
 * that inverse becomes the redo step. Field models an edited value: edit records the old value,
 * and apply sets a value and registers the opposite step, so undo and redo can alternate
 * indefinitely. The tests cover ordering across the two stacks; grouping, including nesting,
 * naming, empty groups and groups whose undo registers nothing; the isUndoing and isRedoing flags;
 * clearing all actions or one target's actions; and observer events.
 */
#include "Quillmark/platform/undo_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmark::platform {
namespace {

// A value edited the way the editors do it: each step applies the old value and registers its
// own inverse under the same name.
struct Field {
    explicit Field(UndoManager& manager) : undo(manager) {}

    // Steps are registered with this Field as their target, which lets removeAllActions(this) drop
    // them.
    UndoManager& undo;
    int value = 0;
    // Each apply appends name=value, so a test can check the order and values that undo and redo
    // applied.
    std::vector<std::string> log;

    void apply(int toApply, int counterpart, const std::string& name) {
        log.push_back(name + "=" + std::to_string(toApply));
        value = toApply;
        // Setting a value to itself registers nothing, so such a step leaves no inverse to redo.
        if (toApply != counterpart) {
            // The inverse swaps the two values, so each undo or redo registers a step that flips
            // back.
            undo.registerUndo(
                this, [this, counterpart, toApply, name] { apply(counterpart, toApply, name); });
            undo.setActionName(name);
        }
    }
    void edit(int newValue, const std::string& name) {
        int old = value;
        value = newValue;
        // edit sets the value without logging, so only applies made by undo or redo appear in log.
        undo.registerUndo(this, [this, old, newValue, name] { apply(old, newValue, name); });
        undo.setActionName(name);
    }
};

TEST(UndoManager, InverseRegistrationAlternatesUndoAndRedo) {
    UndoManager undo;
    Field field(undo);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), "");

    field.edit(5, "Change Advance Width");
    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(undo.undoActionName(), "Change Advance Width");

    // Three rounds confirm that each undo and redo re-registers its inverse rather than working
    // only once.
    for (int round = 0; round < 3; ++round) {
        undo.undo();
        EXPECT_EQ(field.value, 0);
        EXPECT_FALSE(undo.canUndo());
        EXPECT_TRUE(undo.canRedo());
        EXPECT_EQ(undo.redoActionName(), "Change Advance Width");
        undo.redo();
        EXPECT_EQ(field.value, 5);
        EXPECT_TRUE(undo.canUndo());
        EXPECT_FALSE(undo.canRedo());
        EXPECT_EQ(undo.undoActionName(), "Change Advance Width");
    }
}

TEST(UndoManager, StepsUndoInReverseOrderAndNewEditClearsRedo) {
    UndoManager undo;
    Field field(undo);
    field.edit(1, "One");
    field.edit(2, "Two");
    field.edit(3, "Three");
    undo.undo();
    undo.undo();
    EXPECT_EQ(field.value, 1);
    EXPECT_EQ(undo.undoActionName(), "One");
    EXPECT_EQ(undo.redoActionName(), "Two");

    // Redoing registers onto the undo stack without touching the remaining redo step.
    undo.redo();
    EXPECT_EQ(field.value, 2);
    EXPECT_TRUE(undo.canRedo());
    EXPECT_EQ(undo.redoActionName(), "Three");

    // A new edit made outside undo and redo discards the remaining redo step, Three.
    field.edit(9, "Nine");
    EXPECT_FALSE(undo.canRedo());
    // The undo stack now holds Nine, Two and One, so three undos take the value from 9 to 2, then
    // 1, then 0.
    undo.undo();
    EXPECT_EQ(field.value, 2);
    undo.undo();
    undo.undo();
    EXPECT_EQ(field.value, 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, GroupUndoesAsOneAndRedoesAsOneGroupWithItsName) {
    UndoManager undo;
    Field lsb(undo);
    Field offset(undo);
    // Both fields' steps fall into one group, which a single undo call reverses.
    undo.beginUndoGrouping();
    lsb.edit(50, "Drag Glyph Position");
    offset.edit(20, "Drag Glyph Position");
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);

    undo.undo();
    EXPECT_EQ(lsb.value, 0);
    EXPECT_EQ(offset.value, 0);
    EXPECT_FALSE(undo.canUndo());
    // Newest step first.
    EXPECT_EQ(offset.log, (std::vector<std::string>{"Drag Glyph Position=0"}));
    // The inverses registered during that undo form one redo group under the same name.
    EXPECT_EQ(undo.redoActionName(), "Drag Glyph Position");

    undo.redo();
    EXPECT_EQ(lsb.value, 50);
    EXPECT_EQ(offset.value, 20);
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    EXPECT_EQ(lsb.value, 0);
    EXPECT_EQ(offset.value, 0);
}

TEST(UndoManager, RedoReplaysAGroupInOriginalOrder) {
    UndoManager undo;
    std::vector<std::string> order;
    // Each step's undo registers a redo that logs which step it redoes.
    auto step = [&](const std::string& id) {
        undo.registerUndo(nullptr, [&, id] {
            order.push_back("undo " + id);
            undo.registerUndo(nullptr, [&, id] { order.push_back("redo " + id); });
        });
    };
    undo.beginUndoGrouping();
    step("a");
    step("b");
    // Set while the group is open, so the name applies to the whole group.
    undo.setActionName("Group");
    undo.endUndoGrouping();
    undo.undo();
    undo.redo();
    EXPECT_EQ(order, (std::vector<std::string>{"undo b", "undo a", "redo a", "redo b"}));
}

TEST(UndoManager, NestedGroupsFoldIntoTheOutermost) {
    UndoManager undo;
    Field field(undo);
    undo.beginUndoGrouping();
    field.edit(1, "Inner");
    undo.beginUndoGrouping();
    // A begin inside a group raises the level to 2; the inner end only lowers it again, so all
    // three steps stay in the outer group.
    EXPECT_EQ(undo.groupingLevel(), 2);
    field.edit(2, "Inner");
    undo.endUndoGrouping();
    field.edit(3, "Inner");
    // Setting the name last replaces Inner, so the group is known as Outer.
    undo.setActionName("Outer");
    undo.endUndoGrouping();

    EXPECT_EQ(undo.undoActionName(), "Outer");
    undo.undo();
    EXPECT_EQ(field.value, 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.redoActionName(), "Outer");
}

TEST(UndoManager, GroupWhoseUndoRegistersNothingCannotBeRedone) {
    UndoManager undo;
    Field field(undo);
    field.edit(4, "Change Scale");
    int restored = 0;
    undo.beginUndoGrouping();
    // This step's undo registers no inverse, so undoing the group puts nothing on the redo stack.
    undo.registerUndo(nullptr, [&] { ++restored; });
    undo.setActionName("Delete 3 Glyphs");
    undo.endUndoGrouping();

    undo.undo();
    EXPECT_EQ(restored, 1);
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(undo.redoActionName(), "");
    EXPECT_EQ(undo.undoActionName(), "Change Scale");
    undo.undo();
    EXPECT_EQ(field.value, 0);
    // The earlier edit then undoes and is named for redo as usual.
    EXPECT_EQ(undo.redoActionName(), "Change Scale");
}

TEST(UndoManager, EmptyGroupIsDroppedAndItsNameGoesNowhere) {
    UndoManager undo;
    Field field(undo);
    field.edit(1, "Change Ascender");
    undo.beginUndoGrouping();
    // A name set inside a group that receives no steps is dropped with the group, not given to the
    // previous step.
    undo.setActionName("Apply Metrics to 0 Glyphs");
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoActionName(), "Change Ascender");
    undo.undo();
    // Only the Change Ascender step was on the stack, so one undo empties it.
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, ActionNameWithoutGroupNamesTheMostRecentStep) {
    UndoManager undo;
    undo.setActionName("Nothing to name");  // no step yet: ignored
    undo.registerUndo(nullptr, [] {});
    undo.registerUndo(nullptr, [] {});
    // Outside a group, the name goes only to the most recently registered step.
    undo.setActionName("Latest");
    EXPECT_EQ(undo.undoActionName(), "Latest");
    undo.undo();
    EXPECT_EQ(undo.undoActionName(), "");  // the earlier step was never named
    EXPECT_TRUE(undo.canUndo());
}

TEST(UndoManager, UndoClosesAnOpenGroupFirst) {
    UndoManager undo;
    Field field(undo);
    undo.beginUndoGrouping();
    field.edit(7, "Open");
    // While the group is still open its step already counts; undo closes the group first, which
    // brings the level back to 0.
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), "Open");
    undo.undo();
    EXPECT_EQ(field.value, 0);
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_TRUE(undo.canRedo());
}

TEST(UndoManager, ReportsUndoingAndRedoingWhileActionsRun) {
    UndoManager undo;
    std::vector<std::pair<bool, bool>> seen;
    std::function<void()> record = [&] {
        seen.emplace_back(undo.isUndoing(), undo.isRedoing());
        // The step registers itself again, so running during undo puts it on the redo stack, and
        // running during redo puts it back on the undo stack.
        undo.registerUndo(nullptr, record);
        undo.undo();  // nested undo/redo requests while running are ignored
    };
    undo.registerUndo(nullptr, record);
    undo.undo();
    undo.redo();
    // One entry per run, with only isUndoing set during undo and only isRedoing set during redo;
    // the inner undo calls added no extra runs.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_FALSE(undo.isRedoing());
    // The redo re-registered record on the undo stack.
    EXPECT_TRUE(undo.canUndo());
}

TEST(UndoManager, RemoveAllActionsEmptiesBothStacks) {
    UndoManager undo;
    Field field(undo);
    field.edit(1, "A");
    field.edit(2, "B");
    undo.undo();
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    // With both stacks cleared, undo does nothing and the value stays at 1, where the earlier undo
    // left it.
    undo.undo();
    EXPECT_EQ(field.value, 1);
}

TEST(UndoManager, RemoveAllActionsOfOneTargetKeepsOthers) {
    UndoManager undo;
    Field mine(undo);
    Field other(undo);
    mine.edit(1, "Mine");
    other.edit(2, "Other");
    undo.beginUndoGrouping();
    mine.edit(3, "Mixed");
    other.edit(4, "Mixed");
    undo.endUndoGrouping();
    mine.edit(5, "Only mine");

    // Drops every step targeting mine: Only mine, mine's first edit and mine's half of Mixed,
    // while the group keeps other's step and its name.
    undo.removeAllActions(&mine);
    EXPECT_EQ(undo.undoActionName(), "Mixed");
    // Undoing Mixed now restores only other's value, from 4 to 2, and mine stays at 5.
    undo.undo();
    EXPECT_EQ(other.value, 2);
    EXPECT_EQ(mine.value, 5);
    // With mine's first step gone, the next undo reaches Other's first edit, and then nothing is
    // left.
    undo.undo();
    EXPECT_EQ(other.value, 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, ClearingWhileUndoingKeepsNoRedoStep) {
    UndoManager undo;
    Field field(undo);
    field.edit(1, "Load");
    // During undo, this step registers an inverse and then clears everything; the clear must also
    // discard that fresh inverse and the earlier Load step.
    undo.registerUndo(nullptr, [&] {
        undo.registerUndo(nullptr, [] {});
        undo.removeAllActions();
    });
    undo.undo();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, ObserversHearRegistrationsUndoRedoAndClearing) {
    UndoManager undo;
    Field field(undo);
    std::vector<UndoManager::Event> events;
    // addObserver returns an id used to detach; nothing after removeObserver is recorded.
    std::size_t id = undo.addObserver([&](UndoManager::Event e) { events.push_back(e); });
    field.edit(1, "A");
    undo.undo();
    undo.redo();
    undo.removeAllActions();
    undo.removeObserver(id);
    field.edit(2, "B");
    using E = UndoManager::Event;
    // Exactly one event per operation: the inverses registered while undoing and redoing add no
    // registered events of their own.
    EXPECT_EQ(events, (std::vector<E>{E::registered, E::undone, E::redone, E::cleared}));
}

TEST(UndoManager, UnbalancedEndAndEmptyStacksAreHarmless) {
    UndoManager undo;
    // An end with no matching begin leaves the level at 0 instead of going below it.
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);
    undo.undo();
    undo.redo();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

}  // namespace
}  // namespace quillmark::platform
