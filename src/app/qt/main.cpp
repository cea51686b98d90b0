// tidewell: gathers the .seq files of a folder into one FASTA file.
#include "app/qt/Application.h"
#include "app/qt/Program.h"
#include "platform/Signals.h"
#include "platform/Termination.h"

int main(int argc, char **argv) {
  tw::IgnoreFileSizeSignal();
  tw::InstallTerminationCleanup();
  tw::Application app(argc, argv);
  tw::Program program;
  program.Show();
  return app.exec();
}
