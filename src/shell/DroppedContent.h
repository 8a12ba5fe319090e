#pragma once

#include <QString>
#include <QStringList>

class EventLog;

// What a save of the configurations file would lose: every element path and attribute
// ("Configurations/Configuration/Equipment@Port") that the text on disk holds and the
// text about to replace it does not, such as elements and attributes this program does
// not read. Text on disk that is not well-formed XML is lost as a whole. Empty when
// nothing is lost.
QStringList droppedContent(const QString &before, const QString &after);

// The event-log line that says where a save kept an original and why.
void logUnreadKept(EventLog &eventLog, const QString &copyPath, const QStringList &dropped);

// The text with every password written into an address ("scheme://user:password@host")
// removed, so that a copy of a file never carries one.
QString withoutAddressPasswords(const QString &text);
