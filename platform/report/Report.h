#pragma once

// The report engine in one include.
#include "platform/report/ReportDataSet.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/ReportTemplate.h"
