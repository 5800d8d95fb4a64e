#pragma once
// The about box: version, the workstation's and the server's dates, and who
// makes the program and how to reach its support.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QStringList>

class QLabel;
class QToolButton;

class TAboutBox : public ui::Form {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner = nullptr);

    QLabel* Label13; // version
    QLabel* Label10; // the workstation's date
    QLabel* Label5;  // the server's date at login
    QLabel* Label7;  // "Trucking"
    QLabel* Comments; // "Software:"
    QLabel* Label3;  // "Exportação e Importação"
    QLabel* L_Fabricante;
    QLabel* L_Contatos;
    QToolButton* SpeedButton1;
    ui::MessageDlg MD;

    void FormShow() override;
    void SpeedButton1Click();

};

// The maker's name and support contact lines belong to the installation: the
// settings file's [maker] name and contacts; the maker's name by default.
QString makerName();
QStringList makerContacts();
