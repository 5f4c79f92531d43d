/*
 * Hands the arguments, without the program's name, to runKeyer and returns its exit code.
 */
#include <cstdio>

#include <QCoreApplication>

#include "imaging/allocator_tuning.h"
#include "keyer/keyer_run.h"

int main(int argc, char** argv) {
    keepImageBuffersInHeap();
    QCoreApplication app(argc, argv);
    return runKeyer(QCoreApplication::arguments().mid(1), stdout, stderr);
}
