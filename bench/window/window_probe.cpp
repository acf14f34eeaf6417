// window_probe: what the quote window costs, each figure beside a bare Qt window measured in the
// same run. Run it without arguments for the list of modes; measure.sh runs them all under Xvfb.
#include "first_frame_mode.h"
#include "idle_mode.h"
#include "indicator_mode.h"
#include "probe_options.h"
#include "probe_usage.h"
#include "refresh_mode.h"

#include <string>

using namespace zelora::probe;

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const std::string mode = argv[1];
    if (mode == "child" && argc >= 3)
        return runFirstFrameChild(argc, argv, argv[2], Options(argc, argv, 3));
    if (mode == "idle-bare")
        return runFirstFrameChild(argc, argv, "bare", Options(argc, argv, 2));
    if (mode == "first-frame")
        return runFirstFrame(Options(argc, argv, 2));
    if (mode == "indicator")
        return runIndicator(argc, argv, Options(argc, argv, 2));
    if (mode == "refresh")
        return runRefresh(argc, argv, Options(argc, argv, 2));
    if (mode == "idle" && argc >= 3)
        return runIdle(Options(argc, argv, 3), argv[2]);
    if (mode == "silent")
        return runSilent(argc, argv, Options(argc, argv, 2));
    return usage();
}
