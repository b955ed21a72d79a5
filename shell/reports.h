// The three study reports: the time report and the progress analysis here, the activity record and the
// texts the reports share in the headers included below.
#pragma once

#include "shell/activityreport.h"
#include "shell/reportparts.h"

#include <QString>

class CKM;
class Db;

namespace reports {

// The time report from `db` for the chapters and papers of `km`, which keep the spans it finds.
QString timePage(Db* db, const CKM* km);
// The progress analysis of the subject `km` (none: no chapters, lessons or papers).
QString progressPage(const CKM* km);

} // namespace reports
