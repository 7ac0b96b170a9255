// The observer list of the solver base and the empty observer defaults.
#include "CVOREXSolverBase.h"

#include <gtest/gtest.h>

namespace
{

using VOREXInterface::CVOREXObserverBase;

// Exercises the observer list through a minimal concrete solver that fills in the pure virtual
// queries with constants. It makes the protected Observers() public, so tests can compare the list
// itself, and SendEverything passes one call of each notification through NotifyObservers. A
// counting observer records the labels it receives, which shows who was notified.
class CListSolver : public VOREXInterface::CVOREXSolverBase
{
public:
    std::string GetVersion() override { return "test"; }
    std::string LoadTaskFile(const std::filesystem::path&) override { return "Success"; }
    std::vector<std::string> GetTaskInformation() override { return {}; }
    std::vector<std::string> GetCalculationStateInformation() override { return {}; }
    std::string GetConvergenceCriteriaText() override { return {}; }
    double GetConvergenceCriteriaValue() override { return 0; }
    int GetUpdateViewInterval() override { return 0; }
    int GetCalculationState() override { return 0; }
    bool TryLockViewData() override { return true; }

    using CVOREXSolverBase::Observers;
    void SendEverything()
    {
        NotifyObservers([](CVOREXObserverBase& o) {
            o.SendCalculationStateLabel(10);
            // A local array is enough: it lives through the call, and the observers here keep no
            // pointer to it.
            const float floats[2] = {1, 2};
            o.SendViewData("Disk", 2, floats);
            o.SendCalculationProgressData(5, 0.1);
            o.SendTextData("时步", "5");
        });
    }
};

// Overrides the label call alone; the other three notifications fall through to the empty defaults
// of the base.
class CCountingObserver : public CVOREXObserverBase
{
public:
    void SendCalculationStateLabel(int label) override { labels.push_back(label); }
    std::vector<int> labels;
};

TEST(CVOREXSolverBase, AddIgnoresDuplicatesAndRemoveSwapsInLast)
{
    CListSolver solver;
    CCountingObserver a, b, c, stranger;
    solver.AddObserver(&a);
    solver.AddObserver(&a);
    EXPECT_EQ(solver.Observers().size(), 1u);
    solver.AddObserver(&b);
    solver.AddObserver(&c);
    // Removing a pointer that was never added must leave the three entries and their order as they
    // were.
    solver.RemoveObserver(&stranger);
    EXPECT_EQ(solver.Observers(), (std::vector<CVOREXObserverBase*>{&a, &b, &c}));
    solver.RemoveObserver(&a);
    // The last entry, c, moved into the slot of a, so {a, b, c} became {c, b}: the order is not
    // kept after a removal.
    EXPECT_EQ(solver.Observers(), (std::vector<CVOREXObserverBase*>{&c, &b}));
    solver.RemoveAllObserver();
    EXPECT_TRUE(solver.Observers().empty());
}

TEST(CVOREXSolverBase, NotifiesInListOrderAndEmptyObserversAcceptEverything)
{
    CListSolver solver;
    solver.SendEverything(); // no observers: nothing happens
    CVOREXObserverBase silent;
    CCountingObserver counting;
    solver.AddObserver(&silent);
    solver.AddObserver(&counting);
    solver.SendEverything();
    // Exactly one label arrives, so the silent observer ahead in the list did not stop the round.
    EXPECT_EQ(counting.labels, std::vector<int>{10});
}

TEST(CVOREXSolverBase, CopiesShareObserversWithoutOwningThem)
{
    // Declared outside the block so that it outlives all three solvers.
    CCountingObserver a;
    {
        CListSolver original;
        original.AddObserver(&a);
        CListSolver copy(original);
        EXPECT_EQ(copy.Observers(), original.Observers());
        CListSolver assigned;
        assigned = original;
        // Self-assignment must keep the list; the size check below expects the one observer still
        // there.
        assigned = assigned;
        EXPECT_EQ(assigned.Observers().size(), 1u);
    }
    a.SendCalculationStateLabel(3); // still alive after every copy was destroyed
    EXPECT_EQ(a.labels, std::vector<int>{3});
}

} // namespace
