// One QApplication for the whole binary, made before the first test and
// destroyed after the last, while widgets can still be torn down cleanly.

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

class EntornoQt : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Running the binary by hand must not need a display either.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }

    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char nombre_[8] = "test_ui";
    char* argv_[2] = {nombre_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const entorno =
    ::testing::AddGlobalTestEnvironment(new EntornoQt);

}  // namespace
