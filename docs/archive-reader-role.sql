-- A read-only role for a lab's dashboards, notebooks and report tools: it logs in and
-- reads the archive's views, nothing else (no table, no write). Run it once as the
-- archive's owner, in the archive's database:
--     psql -d archive -v ON_ERROR_STOP=1 -f archive-reader-role.sql
-- then give the role its password:  \password archive_reader
-- The views read the tables with their owner's rights, so SELECT on them is all it needs.
CREATE ROLE archive_reader LOGIN;
ALTER ROLE archive_reader SET default_transaction_read_only = on;
-- A dashboard's queries take milliseconds; compiling them (JIT) would take longer.
ALTER ROLE archive_reader SET jit = off;
GRANT USAGE ON SCHEMA public TO archive_reader;
GRANT SELECT ON series_v1, readings_v1, events_v1 TO archive_reader;
