/*
 * Builds the company profile and selects the address block of one branch. The constructor works in
 * a fixed order: default texts, pictures, overrides from the settings, and last the copies into
 * the current block, so those copies carry the overridden values. The branch comes from the
 * session's CidadeEndereco, read once during construction; a later change needs a new object.
 * field() ties a member to its name and is what applySettings uses to place each stored value.
 */
#include "U_Endereco.h"

#include "session/Session.h"

#include <QHash>
#include <QSettings>

namespace {

// The nine texts of one branch as pointers to members of the profile. Nothing is copied until a
// block is chosen, and a Block is valid only while its TF_Endereco lives.
struct Block {
    QString *end1, *end2, *bairro, *cep, *email, *fone, *fax, *cgc, *inscr;
};

} // namespace

// An empty name is not tried at all and gives the same null image as a file that fails to load.
// Callers can test isNull() for both.
QImage loadPicture(const QString& fileOrResource)
{
    QImage img;
    if (!fileOrResource.isEmpty() && !img.load(fileOrResource))
        return QImage();
    return img;
}

TF_Endereco::TF_Endereco()
{
    CBCidade = QStringList{
        QStringLiteral("BELO HORIZONTE"), QStringLiteral("BUENOS AIRES"), QStringLiteral("CAMPINAS"),
        QStringLiteral("CURITIBA"), QStringLiteral("FORTALEZA"), QStringLiteral("ITAJAI"), QStringLiteral("LIMEIRA"),
        QStringLiteral("MONTEVIDEO"), QStringLiteral("PARANAGUA"), QStringLiteral("PORTO ALEGRE"), QStringLiteral("RECIFE"),
        QStringLiteral("RIO DE JANEIRO"), QStringLiteral("RIO GRANDE"), QStringLiteral("SANTIAGO"), QStringLiteral("SANTOS"),
        QStringLiteral("SÃO PAULO"), QStringLiteral("TERMINAL"), QStringLiteral("VITORIA")};

    // The standard installation's addresses; an office sets its own in the settings.
    SPO_End1 = QStringLiteral("AV. PAULISTA, 1000 - 10º ANDAR");
    SPO_End2 = QStringLiteral("SÃO PAULO - SP - BRASIL");
    SPO_Bairro = QStringLiteral("BAIRRO: BELA VISTA");
    SPO_Cep = QStringLiteral("CEP: 01310-100");
    SPO_Email = QStringLiteral("E-MAIL: spo@tavro.com.br");
    SPO_Fone = QStringLiteral("TEL: (11) 3000-0000");
    SPO_Fax = QStringLiteral("FAX: (11) 3000-0001");
    SPO_CGC = QStringLiteral("CNPJ: 11.222.333/0001-81");
    SPO_INSCR = QStringLiteral("I.E.: 111.222.333.444");
    SSZ_End1 = QStringLiteral("RUA DO COMÉRCIO, 50 - SALA 3");
    SSZ_End2 = QStringLiteral("SANTOS - SP - BRASIL");
    SSZ_Bairro = QStringLiteral("BAIRRO: CENTRO");
    SSZ_Cep = QStringLiteral("CEP: 11010-140");
    SSZ_Email = QStringLiteral("E-MAIL: ssz@tavro.com.br");
    SSZ_Fone = QStringLiteral("TEL: (13) 3200-0000");
    SSZ_Fax = QStringLiteral("FAX: (13) 3200-0001");
    SSZ_CGC = QStringLiteral("CNPJ: 11.222.333/0002-62");
    SSZ_INSCR = QStringLiteral("I.E.: 633.000.111.222");
    RIO_End1 = QStringLiteral("AV. RIO BRANCO, 100 - 5º ANDAR");
    RIO_End2 = QStringLiteral("RIO DE JANEIRO - RJ - BRASIL");
    RIO_Bairro = QStringLiteral("BAIRRO: CENTRO");
    RIO_Cep = QStringLiteral("CEP: 20040-001");
    RIO_Email = QStringLiteral("E-MAIL: rio@tavro.com.br");
    RIO_Fone = QStringLiteral("TEL: (21) 2100-0000");
    RIO_Fax = QStringLiteral("FAX: (21) 2100-0001");
    RIO_Cgc = QStringLiteral("CNPJ: 11.222.333/0003-43");
    RIO_Inscr = QStringLiteral("I.E.: 77.888.999");
    InvoiceRazao = QStringLiteral("TAVRO LOGISTICA INTERNACIONAL LTDA.");
    InvoiceEnd1 = QStringLiteral("AV. PAULISTA, 1000 - 10TH FLOOR");
    InvoiceEnd2 = QStringLiteral("SAO PAULO - SP - 01310-100");
    InvoiceEnd3 = QStringLiteral("BRAZIL");
    InvoiceEnd4 = QStringLiteral("PHONE: +55 11 3000-0000");

    const QString empresa = QStringLiteral(":/pictures/empresa.png");
    const QString menu = QStringLiteral(":/pictures/menu.png");
    const QString entrada = QStringLiteral(":/pictures/entrada.png");
    Session* s = Session::current();
    QSettings* settings = s ? &s->settings() : nullptr;
    // The default picture is used without a session and when the key is missing or empty. A file
    // that is named but cannot be loaded gives an empty picture, not the default. The key carries
    // its "company/" prefix, so this must run while no settings group is open.
    auto picture = [&](const char* key, const QString& fallback) {
        const QString file = settings ? settings->value(QStringLiteral("company/") + QLatin1String(key)).toString() : QString();
        return loadPicture(file.isEmpty() ? fallback : file);
    };
    ImageEmpresa = picture("ImageEmpresa", empresa);
    ImageMenuEmpresa = picture("ImageMenuEmpresa", menu);
    ImageEntrada = picture("ImageEntrada", entrada);
    // Has to stand between the defaults and the copies below: earlier, the defaults would
    // overwrite the installation's values; later, the current block would miss them.
    if (settings)
        applySettings(*settings);

    // 1-2.
    ImageGeral = ImageEmpresa;
    ImageMenuPrincipal = ImageMenuEmpresa;
    EditRazao = EdRazao;
    EditFanta = EdFanta;
    EditAbrev = EdAbrev;
    // 3-4. The block of the branch asked for; the main branch otherwise.
    const Block spo{&SPO_End1, &SPO_End2, &SPO_Bairro, &SPO_Cep, &SPO_Email, &SPO_Fone, &SPO_Fax, &SPO_CGC, &SPO_INSCR};
    const Block ssz{&SSZ_End1, &SSZ_End2, &SSZ_Bairro, &SSZ_Cep, &SSZ_Email, &SSZ_Fone, &SSZ_Fax, &SSZ_CGC, &SSZ_INSCR};
    const Block rio{&RIO_End1, &RIO_End2, &RIO_Bairro, &RIO_Cep, &RIO_Email, &RIO_Fone, &RIO_Fax, &RIO_Cgc, &RIO_Inscr};
    const QString cidade = s ? s->endereco.CidadeEndereco : QString();
    // The city must match exactly, capitals included: "SANTOS" makes EditEnd1 a copy of SSZ_End1.
    // Any other text, an empty one or a missing session gives the São Paulo block.
    const Block& b = cidade == QLatin1String("SANTOS") ? ssz : cidade == QLatin1String("RIO DE JANEIRO") ? rio : spo;
    EditEnd1 = *b.end1;
    EditEnd2 = *b.end2;
    EditBairro = *b.bairro;
    EditCep = *b.cep;
    EditFone = *b.fone;
    EditFax = *b.fax;
    EditEmail = *b.email;
    EditCGC = *b.cgc;
    EditINSCR = *b.inscr;
    // Care-of has no branch value, so it starts empty even when the settings name it.
    EditCareOf.clear();
}

// Finds a text member by its exact name, or gives nullptr. The pointer leads into this object, so
// writing through it changes the profile. Lists and pictures are not reachable this way.
QString* TF_Endereco::field(const QString& name)
{
    static const char* const names[] = {
        "EdRazao", "EdFanta", "EdAbrev", "EditHost", "EditPort", "SiteGeral",
        "SPO_End1", "SPO_End2", "SPO_Bairro", "SPO_Cep", "SPO_Email", "SPO_Fone", "SPO_Fax", "SPO_CGC", "SPO_INSCR",
        "SSZ_End1", "SSZ_End2", "SSZ_Bairro", "SSZ_Cep", "SSZ_Email", "SSZ_Fone", "SSZ_Fax", "SSZ_CGC", "SSZ_INSCR",
        "RIO_End1", "RIO_End2", "RIO_Bairro", "RIO_Cep", "RIO_Email", "RIO_Fone", "RIO_Fax", "RIO_Cgc", "RIO_Inscr",
        "InvoiceRazao", "InvoiceEnd1", "InvoiceEnd2", "InvoiceEnd3", "InvoiceEnd4", "InvoiceEnd5", "InvoiceEnd6",
        "InvoiceEnd7", "InvoiceOffice", "E_Ass1", "E_Ass2", "E_Ass3", "E_Ass4", "E_Ass5", "EdAssTraco",
        "EditEnd1", "EditEnd2", "EditBairro", "EditCep", "EditEmail", "EditFone", "EditFax", "EditCGC", "EditINSCR",
        "EditRazao", "EditFanta", "EditAbrev", "EditCareOf"};
    // Pairs with `names` by position. The assertion below compares only the lengths, so two
    // entries swapped in one list would still compile and send values to the wrong member. Unlike
    // the names, this table cannot be static: its addresses belong to one object.
    QString* const fields[] = {
        &EdRazao, &EdFanta, &EdAbrev, &EditHost, &EditPort, &SiteGeral,
        &SPO_End1, &SPO_End2, &SPO_Bairro, &SPO_Cep, &SPO_Email, &SPO_Fone, &SPO_Fax, &SPO_CGC, &SPO_INSCR,
        &SSZ_End1, &SSZ_End2, &SSZ_Bairro, &SSZ_Cep, &SSZ_Email, &SSZ_Fone, &SSZ_Fax, &SSZ_CGC, &SSZ_INSCR,
        &RIO_End1, &RIO_End2, &RIO_Bairro, &RIO_Cep, &RIO_Email, &RIO_Fone, &RIO_Fax, &RIO_Cgc, &RIO_Inscr,
        &InvoiceRazao, &InvoiceEnd1, &InvoiceEnd2, &InvoiceEnd3, &InvoiceEnd4, &InvoiceEnd5, &InvoiceEnd6,
        &InvoiceEnd7, &InvoiceOffice, &E_Ass1, &E_Ass2, &E_Ass3, &E_Ass4, &E_Ass5, &EdAssTraco,
        &EditEnd1, &EditEnd2, &EditBairro, &EditCep, &EditEmail, &EditFone, &EditFax, &EditCGC, &EditINSCR,
        &EditRazao, &EditFanta, &EditAbrev, &EditCareOf};
    static_assert(sizeof(names) / sizeof(names[0]) == sizeof(fields) / sizeof(fields[0]), "one name per field");
    for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
        if (name == QLatin1String(names[i]))
            return fields[i];
    return nullptr;
}

// Walks the keys that are stored, not the fields, so a field without a key keeps its default. A
// stored empty text does replace it.
void TF_Endereco::applySettings(QSettings& s)
{
    s.beginGroup(QStringLiteral("company"));
    for (const QString& key : s.childKeys()) {
        // Handled apart because field() returns only single texts and this one is a list. The
        // picture keys in the same group match no field and are passed over here.
        if (key == QLatin1String("CBCidade"))
            CBCidade = s.value(key).toStringList();
        else if (QString* f = field(key))
            *f = s.value(key).toString();
    }
    // Closes the group on the session's shared settings, so later keys are read from where they
    // were before.
    s.endGroup();
}
