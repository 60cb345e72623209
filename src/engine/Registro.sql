-- Punch registration: every punch, from a clock, typed by hand or read from
-- a file, enters the engine here.
--
-- Format of the engine files: each procedure is one complete
-- "Create Or Alter Procedure NAME (...) Returns (...)" statement whose
-- header ends with a line holding "As" alone; the body follows and a line
-- holding only a caret ends the statement. The installer takes the header
-- to create every procedure with an empty body first, then alters each one
-- to the body written here. The caret appears nowhere else, not even in a
-- comment: the upgrade splits the procedure script at every caret.

Create Or Alter Procedure P_REGISTRA_ASISTENCIA (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AFECHAULTIMOEVENTO TimeStamp,
  AFECHAMONITOR TimeStamp,
  AORIGEN Integer,
  AESTACION Integer,
  ANUMCHECADA Integer)
Returns (
  HORA TimeStamp,
  NOMBRE VarChar(100),
  MENSAJE Integer,
  CAMBIOSAEMPLEADOS Integer,
  NUEVOSMONITORES Integer,
  RETARDOS Integer,
  MINUTOS Integer,
  AVISO VarChar(100))
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_R_ASISTENCIA (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  ATIPOCHECADA Integer,
  AVERIFICACION Integer,
  AWORKCODE Integer,
  ASERIAL VarChar(100),
  AMODELO VarChar(100),
  AIP VarChar(100),
  AESTACION Integer,
  AID_PROGRAMA Integer,
  AID_PROGRAMADIA Integer,
  AID_PROCESO Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_GUARDA_CHECADA (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  ATIPOCHECADA Integer,
  AORIGEN Integer,
  AESTACION Integer,
  ANUMCHECADA Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_AVISO (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp)
Returns (
  AVISO VarChar(100))
As
Begin
  Suspend;
End
^
