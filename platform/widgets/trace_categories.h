#pragma once
// The trace for support, one Qt logging category a layer, quiet unless switched on with Qt's
// logging rules (QT_LOGGING_RULES="quivanel.*=true"):
//   quivanel.client     attachments, each statement with its time and rows, each transaction's end
//   quivanel.recordset  each read, re-read and apply of a record set
//   quivanel.data       the data module: its creation, new codes, each store's course
//   quivanel.window     the window: start-up, sign-in, leaving
// Statement parameters and passwords are never written.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcClient)
Q_DECLARE_LOGGING_CATEGORY(lcRecordSet)
Q_DECLARE_LOGGING_CATEGORY(lcDataModule)
Q_DECLARE_LOGGING_CATEGORY(lcWindow)

namespace quivanel::widgets {

// Lets the layers without Qt write to their categories; at start-up, before the first connection.
void installTrace();

}  // namespace quivanel::widgets
