#pragma once
// The e-mail of a road waybill ("CTRC") or of its collection/delivery request
// ("SoCoEn"): the composer TF_Email opened by name with the caption, the
// subject, the company party's name and, when that party is a client, its
// e-mail address; the body is the company's letter lines. The user attaches
// the document himself.
#include <QString>
#include <QStringList>

class TF_TruckConheNac;

// The seventeen lines of the body for `assunto`.
QStringList CorpoEmailConhecimento(const QString& assunto);
void EmailConhecimento(TF_TruckConheNac& editor, const QString& tipo);
