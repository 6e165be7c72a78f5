// The log file: one "Log.txt" in the working directory.
#pragma once

#include "vlr_creo/PluginOptions.h"

namespace vlr_creo {

// Adds the file sink for "Log.txt" in the options' working directory and
// lets only error and fatal records through. The file is opened, and so
// truncated, by the first record that passes: a run without errors leaves
// the previous run's file as it was. Records are bare message lines, each
// flushed as it is written.
void initLogging(const PluginOptions& options);

}  // namespace vlr_creo
