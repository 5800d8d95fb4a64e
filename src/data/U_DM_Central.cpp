#include "U_DM_Central.h"

#include "data/SessionLink.h"

#include <QLocale>

TDM_Central::TDM_Central()
{
    setObjectName(QStringLiteral("DM_Central"));
    qyBusca.setObjectName(QStringLiteral("qyBusca"));
    IvBDic.load(QStringLiteral(":/dictionary.tsv"));
    IvT.setDictionary(&IvBDic);
    // The locale bound to a language would change dates and numbers; the program
    // keeps "dd/MM/yyyy", "," decimals and "." thousands in every language.
    IvT.afterLanguageChange = [] { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); };
}

void AplicaIdioma()
{
    data::central().IvT.applyLanguageCode(data::link().languageCode());
}
