#pragma once
// Machines: one polled register as the user set it up (identifier, how it
// is reached, the store and machine numbers written into every poll header,
// contact data) with its register model. Machines live one per row in the
// object table "Machine" of the data alias, keyed by MachineId.
//
// Whoever needs a machine gets a private copy from GetMachine and frees it;
// changing a copy changes nothing stored until tMachine::Update (or the
// machine screen, through the machine file) writes it. A one-entry cache
// holds the machine last read or written, with its programs' program set ids
// already filled in.
//
// The machine owns its model and is the model's owner component, so that
// program and report objects reach the machine's values through their owner
// chain (report -> model -> machine):
//
//   const auto* m = As<tMachine>(rpt->Owner() ? rpt->Owner()->Owner() : nullptr);
//   if (m) row.FieldByName("Store Number").SetAsInteger(m->StoreNumber);
//
// A stored machine whose model cannot be read loads with a plain base model
// marked unreadable (ModelUnreadable); such a machine is never written back,
// so the stored model bytes stay as they are until the user chooses a model
// again (SetEcr).

#include "BusyFlag.h"
#include "EcrModelUnit.h"
#include "EcrRptUnit.h"
#include "ObjectFileStore.h"

#include <QStringList>
#include <memory>

// Raised when a machine whose stored model could not be read is to be written.
class EMachineModelUnreadable : public Exception {
public:
    using Exception::Exception;
};

// Raised when the machine list cannot be read from the table at all.
class EMachineListCorrupt : public Exception {
public:
    using Exception::Exception;
};

class tMachine : public TComponent, public IPollMachine {
    RUV_CLASS(tMachine, TComponent)
    // A machine with empty fields and no model.
    explicit tMachine(TComponent* owner = nullptr) : TComponent(owner) {}
    ~tMachine() override;

    QString MachineId;  // the table key (the machine screen takes up to 24 characters)
    QString DialStr;    // telephone number for modem connections
    QString ProgramID;  // program set id given to the model's programs that have none
    QString Contact1;
    QString Contact2;
    QString Address;
    QString State;
    QString City;
    QString Phone;
    QString Fax;
    int32_t Zip = 0;
    QString CommPort;   // port or modem; also the name of the machine's queue
    QString SwitchType; // "None", "4 Port", "8 Port", "Distributed", "CAS-81"
    int32_t SwitchNumber = 0;
    int32_t BaudRate = 0;
    int32_t StoreNumber = 0;
    int32_t MachineNumber = 0;
    QString ROMVersion;
    uint8_t Currency = 0;

    // What a poll header row takes from the machine.
    QString GetMachineId() const override { return MachineId; }
    int32_t GetStoreNumber() const override { return StoreNumber; }
    int32_t GetMachineNumber() const override { return MachineNumber; }

    // The machine's model (not a copy); nullptr until one is chosen.
    tEcr* GetEcr() const { return m_ecr.get(); }
    // Makes the model the machine's own, the machine its owner; a model
    // chosen by the user also ends the unreadable mark.
    void SetEcr(std::unique_ptr<tEcr> ecr);
    // The stored model could not be read; the machine holds a plain base
    // model instead and refuses to be written.
    bool ModelUnreadable() const { return m_modelUnreadable; }
    // Why the model could not be read.
    const QString& ModelReadError() const { return m_modelError; }

    // Writes the machine into its record of the machine file and refreshes
    // the cache. False, with nothing written, when no record has this
    // MachineId (the machine was deleted or renamed meanwhile).
    // EMachineModelUnreadable for a machine whose model could not be read.
    bool Update();
    // The machine editor for this machine (mode 1 new, 0 existing) with the
    // ids in use; True when it closed with OK.
    bool DoMaint(int mode, const QStringList& idsInUse);

private:
    friend void ReadMachine(TObject*, TObjectReader&);
    friend void WriteMachine(const TObject*, TObjectWriter&);
    std::unique_ptr<tEcr> m_ecr;
    bool m_modelUnreadable = false;
    QByteArray m_storedModel; // the unreadable model's bytes, kept for copies of the machine
    QString m_modelError;
};

// The stream procedures of tMachine, layout version 1: MachineId, CommPort,
// BaudRate, ROMVersion, StoreNumber, MachineNumber, DialStr, ProgramID,
// Contact1, Contact2, SwitchNumber, Address, State, City, Currency, Zip,
// Phone, Fax, SwitchType, then the model as a nested object (the last value
// of a machine). A currency outside 0..255 fails the read with a range error.
void WriteMachine(const TObject* obj, TObjectWriter& w);
void ReadMachine(TObject* obj, TObjectReader& r);

// The object file over "Machine": key field MachineId (string of size 32),
// index "MachineId" (primary, unique). It refuses to insert or update a
// machine whose model could not be read.
class tMachineFile : public TTextKeyFile<tMachine, &tMachine::MachineId> {
    RUV_CLASS(tMachineFile, TObjectFile)
    explicit tMachineFile(TObjectDatabase* database);

protected:
    void BeforeInsert() override;
    void BeforeUpdate() override;
};

// Opens the machine file once (later calls return at once), creating its
// table when missing; any other failure propagates. InitMachineFile is the
// start-up entry.
tMachineFile& OpenMachineFile();
void InitMachineFile();
// Closes and frees the machine file and the cache (the end of the program;
// tests call it between homes).
void CloseMachineFile();

// Fills the list with the MachineId of every machine, in the order of the
// "MachineId" index, however many there are. A record whose object cannot be
// read is left out and reported through Ui() (or, given `unreadable`, put
// there as "id (reason)" for a caller that must not ask anyone); it stays in
// the table. A failure of the table itself raises EMachineListCorrupt ("This
// Machine List is corrupt." and the reason).
void LoadMachineList(QStringList& list, QStringList* unreadable = nullptr);
inline void LoadMachineIds(QStringList& list) { LoadMachineList(list); }

// A copy of the machine with that MachineId (exact), owned by the caller;
// nothing when there is none. Programs whose program set id reads "Default"
// take the machine's ProgramID.
std::unique_ptr<tMachine> GetMachine(const QString& id);

// The machine list window (mode 1: maintenance, Select disabled); a copy of
// the chosen machine, or nothing.
std::unique_ptr<tMachine> SelectMachine(int mode);

// Rewrites the file's current record from its current object and makes a
// copy of that object the cache; answers the cache entry (owned by the
// machine store: do not free it).
tMachine* UpdateMachineFromFile(tMachineFile& file);

// The machine list's writes, each under the machine file's busy flag.
// InsertMachine adds the machine as a new record (a taken id raises
// EOdbKeyViolation).
// RewriteMachine writes it over the record of `oldId` (it may carry a new
// id) and empties the cache; false when no record has `oldId`.
// DeleteMachine removes the record of that id, readable or not, and the
// cache entry, so that GetMachine no longer finds it.
void InsertMachine(const tMachine& machine);
bool RewriteMachine(const QString& oldId, const tMachine& machine);
void DeleteMachine(const QString& id);

// Registers tMachine with the class registry (and the model core). Safe to call twice.
void RegisterMachineClasses();
