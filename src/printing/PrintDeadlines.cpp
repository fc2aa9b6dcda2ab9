/*
 * Holds one program-wide set of deadlines, handed out as copies that later changes don't reach.
 */
#include "printing/PrintDeadlines.h"

namespace zelvora {

namespace {
PrintDeadlines g_deadlines;
}  // namespace

PrintDeadlines PrintDeadlines::current() {
    return g_deadlines;
}

void PrintDeadlines::set(const PrintDeadlines& deadlines) {
    g_deadlines = deadlines;
}

}  // namespace zelvora
