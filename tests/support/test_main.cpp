#include "tests/support/sandbox.h"

#include <QApplication>
#include <gmock/gmock.h>

namespace {

/// Lets every test start afresh, also when many run in one process.
class CleanSlate : public testing::EmptyTestEventListener {
public:
    explicit CleanSlate(Sandbox& sandbox)
        : m_sandbox(sandbox)
    {
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_sandbox.reset();
    }

private:
    Sandbox& m_sandbox;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    Sandbox sandbox;
    const QApplication application(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate(sandbox));
    return RUN_ALL_TESTS();
}
