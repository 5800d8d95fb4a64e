#pragma once
// The company profile: names, logos, branch addresses, the installation's mail
// server and the header of invoices to overseas agents. Installation values:
// each field may be overridden in the settings file's [company] section.
#include <QImage>
#include <QString>
#include <QStringList>

class QSettings;

// The unit's variables: which branch block a caller wants (kept between
// creations) and the company header texts filled by MontaCabecalho.
struct EnderecoVars {
    QString CidadeEndereco;
    QString CabRazao;
    QString CabFantasia;
    QString CabEndereco;
    QString CabFones;
    QString CabDocumento;
};

// While alive, `seletor` (the session's CidadeEndereco) names the branch of
// `cidade`; its value before comes back however the reading ends, so the
// later documents of the run keep the branch they had.
class SeletorFilial {
public:
    SeletorFilial(QString& seletor, const QString& cidade) : seletor_(seletor), anterior_(seletor)
    {
        seletor_ = cidade;
    }
    ~SeletorFilial() { seletor_ = anterior_; }
    SeletorFilial(const SeletorFilial&) = delete;
    SeletorFilial& operator=(const SeletorFilial&) = delete;

private:
    QString& seletor_;
    QString anterior_;
};

class TF_Endereco {
public:
    // Reads the installation values and fills the current block (by CidadeEndereco).
    TF_Endereco();
    TF_Endereco(const TF_Endereco&) = delete;
    TF_Endereco& operator=(const TF_Endereco&) = delete;

    QString EdRazao = QStringLiteral("GRUPO TAVRO");
    QString EdFanta = QStringLiteral("TAVRO");
    QString EdAbrev = QStringLiteral("GRUPO TAVRO");
    QString EditHost = QStringLiteral("smtp.tavro.com.br");
    QString EditPort = QStringLiteral("465");
    QString SiteGeral;
    QStringList CBEmpresa = {QStringLiteral("GRUPO TAVRO")};
    QStringList CBCidade;
    QStringList CB_NotaFiscal = {QStringLiteral("NOTAFISCAL"), QStringLiteral("CTRC")};
    QStringList CBTipoComissao = {QStringLiteral("GRUPO TAVRO")};

    QImage ImageEmpresa, ImageGeral, ImageMenuEmpresa, ImageMenuPrincipal, ImageEntrada;

    // The current address block.
    QString EditEnd1, EditEnd2, EditBairro, EditCep, EditEmail, EditFone, EditFax, EditCGC, EditINSCR;
    QString EditRazao, EditFanta, EditAbrev, EditCareOf;

    // Branch blocks: São Paulo (the main branch), Santos, Rio de Janeiro.
    QString SPO_End1, SPO_End2, SPO_Bairro, SPO_Cep, SPO_Email, SPO_Fone, SPO_Fax, SPO_CGC, SPO_INSCR;
    QString SSZ_End1, SSZ_End2, SSZ_Bairro, SSZ_Cep, SSZ_Email, SSZ_Fone, SSZ_Fax, SSZ_CGC, SSZ_INSCR;
    QString RIO_End1, RIO_End2, RIO_Bairro, RIO_Cep, RIO_Email, RIO_Fone, RIO_Fax, RIO_Cgc, RIO_Inscr;

    // Invoice header.
    QString InvoiceRazao;
    QString InvoiceEnd1, InvoiceEnd2, InvoiceEnd3, InvoiceEnd4, InvoiceEnd5, InvoiceEnd6, InvoiceEnd7;
    QString InvoiceOffice = QStringLiteral("False");
    QString E_Ass1, E_Ass2, E_Ass3, E_Ass4, E_Ass5;
    QString EdAssTraco = QStringLiteral("True");

    QString* field(const QString& name);

private:
    void applySettings(QSettings& s);
};

// A picture read from the settings (a file) or the program's resources; a
// damaged or missing file gives an empty picture.
QImage loadPicture(const QString& fileOrResource);
