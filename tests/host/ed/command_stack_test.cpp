/*
 * Checks the registry that maps command names to functions, group by group. Commands are added to
 * a named group, found by global or local name without regard to case, and removed singly or with
 * their group. Each test builds its own stack, so nothing carries over between them.
 */
#include "host/ed/command_stack.h"

#include <gtest/gtest.h>

namespace {

// The two functions do nothing; tests compare their addresses to tell which command a lookup
// returned.
void Noop() {}
void Other() {}

TEST(CommandStack, AddsLooksUpWithoutCaseAndRefusesDuplicates) {
    AcEdCommandStack stack;
    EXPECT_EQ(stack.addCommand(L"G", L"Zenkor", L"Zenkor", ACRX_CMD_USEPICKSET, Noop), Acad::eOk);
    // The global name decides what is a duplicate: it matches in another case and is refused,
    // although the local name is new.
    EXPECT_EQ(stack.addCommand(L"G", L"ZENKOR", L"zk", ACRX_CMD_MODAL, Other), Acad::eDuplicateKey);
    EXPECT_EQ(stack.addCommand(L"g", L"zk", L"zk", ACRX_CMD_MODAL, Other), Acad::eOk);
    ASSERT_NE(stack.lookupGlobalCmd(L"zenkor"), nullptr);
    EXPECT_EQ(stack.lookupGlobalCmd(L"zenkor")->functionAddr(), &Noop);
    EXPECT_EQ(stack.lookupGlobalCmd(L"zenkor")->commandFlags(), ACRX_CMD_USEPICKSET);
    EXPECT_EQ(stack.lookupLocalCmd(L"ZK")->functionAddr(), &Other);
    EXPECT_EQ(stack.lookupGlobalCmd(L"missing"), nullptr);
    // Groups "G" and "g" are one, and the refused command left no entry: Zenkor and zk remain.
    EXPECT_EQ(stack.GroupCommandNames(CString("G")).size(), 2u);
}

TEST(CommandStack, RefusesIncompleteCommands) {
    AcEdCommandStack stack;
    EXPECT_EQ(stack.addCommand(nullptr, L"A", L"A", 0, Noop), Acad::eInvalidInput);
    EXPECT_EQ(stack.addCommand(L"G", L"", L"A", 0, Noop), Acad::eInvalidInput);
    EXPECT_EQ(stack.addCommand(L"G", L"A", L"A", 0, nullptr), Acad::eInvalidInput);
    // A refused command must not leave an empty group behind.
    EXPECT_FALSE(stack.HasGroup(CString("G")));
}

TEST(CommandStack, LaterGroupShadowsEarlierAndRemovalUncoversIt) {
    AcEdCommandStack stack;
    stack.addCommand(L"ACAD", L"OPEN", L"OPEN", 0, Noop);
    stack.addCommand(L"PLUGIN", L"open", L"open", 0, Other);
    // The group added last wins, so a plug-in can replace a built-in command until its group is
    // removed.
    EXPECT_EQ(stack.lookupGlobalCmd(L"Open")->functionAddr(), &Other);
    EXPECT_EQ(stack.removeGroup(L"plugin"), Acad::eOk);
    EXPECT_EQ(stack.lookupGlobalCmd(L"Open")->functionAddr(), &Noop);
    EXPECT_EQ(stack.removeGroup(L"plugin"), Acad::eKeyNotFound);
}

TEST(CommandStack, RemovedCommandStaysAliveForItsRunner) {
    AcEdCommandStack stack;
    stack.addCommand(L"G", L"A", L"A", 0, Noop);
    // The shared pointer keeps the command object alive, so a command can go on running after its
    // group was removed.
    const std::shared_ptr<AcEdCommand> running = stack.Find(CString("a"));
    stack.removeGroup(L"G");
    EXPECT_EQ(stack.Find(CString("a")), nullptr);
    EXPECT_EQ(running->functionAddr(), &Noop);
}

TEST(CommandStack, RemoveCmdDropsOneNameAndAnEmptiedGroup) {
    AcEdCommandStack stack;
    stack.addCommand(L"G", L"A", L"A", 0, Noop);
    stack.addCommand(L"G", L"B", L"B", 0, Noop);
    EXPECT_EQ(stack.removeCmd(L"G", L"a"), Acad::eOk);
    EXPECT_EQ(stack.removeCmd(L"G", L"a"), Acad::eKeyNotFound);
    EXPECT_TRUE(stack.HasGroup(CString("G")));
    EXPECT_EQ(stack.removeCmd(L"G", L"B"), Acad::eOk);
    EXPECT_FALSE(stack.HasGroup(CString("G")));
}

} // namespace
